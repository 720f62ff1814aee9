// The harvest of one login: the probe for the feed's size, the feed in pages of 100,
// progress reports, then post-processing, the unlocked navigation and the summary.
#pragma once

#include <string>

#include "service/service_context.h"

namespace loomhaven {

// The login page's progress view and the window around it. Implementations carry every
// call over to the UI thread; each call implies a window refresh.
class HarvestView {
 public:
  virtual ~HarvestView() = default;
  virtual void set_progress_text(const std::string& text) = 0;
  // The progress bar and the task-bar progress, from 0 to 1.
  virtual void set_progress(double fraction) = 0;
  // Empties the page's column (the progress view).
  virtual void clear_page() = 0;
  virtual void unlock_tabs() = 0;
  // Appends the summary dashboard to the emptied column.
  virtual void show_summary() = 0;
};

// The toolkit's persistent key/value store.
class ClientStorage {
 public:
  virtual ~ClientStorage() = default;
  virtual void set_number(const std::string& key, long long value) = 0;
};

// Runs the whole harvest and returns when it is over. Reports its own failures; once
// ctx.cancel is raised it sends nothing more and ends without touching the page.
void create_card_list_view(ServiceContext& ctx, HarvestView& view, ClientStorage& storage);

}  // namespace loomhaven
