// The owner's lists beside the feed in the archive: the posts and the guestbook's messages,
// each once under the service's own id and never removed, the walks down each list with
// their checkpoints, and how complete each is against the service's count. One harvest's
// writes go through it as the SourceSink; readers (exports, status) use the rest.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/archive.h"
#include "harvest/source_sink.h"
#include "sources/source_lists.h"

namespace loomhaven {

class SourceStore final : public SourceSink {
 public:
  // `run`: the harvest's run, for the records it adds or refreshes; 0 only to read.
  SourceStore(Archive& archive, std::int64_t run) : archive_(archive), run_(run) {}

  SourceWalk begin_walk(sources::SourceKey source, bool full) override;
  ListReceipt put_page(const SourceWalk& walk, std::int64_t next_position,
                       const sources::SourcePage& page,
                       const std::optional<KeptAnswer>& answer) override;
  void end_walk(const SourceWalk& walk, bool complete) override;
  std::vector<PostWantingDetail> posts_wanting_detail() override;
  void put_post_detail(const std::string& tid, const std::string& whole_content,
                       const std::vector<sources::PostComment>& comments) override;
  SourceFigures figures(sources::SourceKey source) override;

  // Whether the list was ever walked (its figures mean something).
  bool walked(sources::SourceKey source);
  // Everything held, newest first.
  std::vector<sources::Post> posts();
  std::vector<sources::GuestbookMessage> guestbook();
  // Each list that was ever walked with everything it holds, newest first, and its
  // figures; the others absent.
  sources::SourceLists walked_lists();

 private:
  ListReceipt put_posts(const SourceWalk& walk, const sources::PostListPage& page,
                        const std::optional<KeptAnswer>& answer);
  ListReceipt put_guestbook(const SourceWalk& walk, const sources::GuestbookPage& page,
                            const std::optional<KeptAnswer>& answer);

  Archive& archive_;
  std::int64_t run_;
};

}  // namespace loomhaven
