// How a page gets its search bar, shared by the files that make pages: a search runs off
// the UI thread, and only the newest one's results are shown, through `show(page, results)`;
// clearing shows everything again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/page_factory.h"
#include "views/search_filter_model.h"

namespace loomhaven {

template <class Page, class Find, class Show>
void PageFactory::attach_search(Page& page, std::vector<SearchFilterModel::Person> people,
                                bool text_only, Find find, Show show,
                                const std::shared_ptr<LoginScope>& scope) {
  auto* bar = new SearchFilterModel(std::move(people), text_only, status_);
  page.set_search(bar);
  bar->on_search = [this, target = &page, find, show, scope](const MessageFilter& filter,
                                                             std::uint64_t ticket) {
    work_.run_then(
        target, [find, filter] { return find(filter); },
        [show, ticket](Page& done, const auto& found) {
          if (done.search()->accept(ticket, found.size())) show(done, found);
        },
        &scope->cancel);
  };
  bar->on_clear = [target = &page] { target->show_all(); };
}

}  // namespace loomhaven
