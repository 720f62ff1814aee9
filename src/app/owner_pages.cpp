// The pages of the owner's lists ("全部说说", "留言板"), made by the page factory: the list's
// rows from the archive the scope reads, each page's cards read and made off the UI thread,
// the search over the archive's index with the list's texts readied in the background, the
// exports, and the picture actions.
#include <exception>
#include <functional>
#include <utility>

#include "app/held_list_search.h"
#include "app/page_factory.h"
#include "app/page_search.h"
#include "views/owner_card_rows.h"
#include "views/owner_list_page.h"

namespace loomhaven {

namespace {

// The cards of a page of the owner's list, read and made off the UI thread.
template <class Row, class Read, class Make>
std::vector<Row> owner_cards(ArchiveAccess& access, const std::vector<std::int64_t>& rows,
                             Read read, Make make) {
  std::vector<Row> cards;
  try {
    for (const auto& record : access.read([&](Archive& a) { return read(a, rows); })) {
      cards.push_back(make(record));
    }
  } catch (const std::exception&) {
    // The archive went meanwhile (a folder removed): the page stays empty.
  }
  return cards;
}

}  // namespace

OwnerListPageModel* PageFactory::make_owner_list(const sources::ListSource& source,
                                                 const std::shared_ptr<LoginScope>& scope) {
  const std::shared_ptr<ArchiveAccess> access = scope->owner_archive();
  const sources::SourceKey key = source.key;
  std::shared_ptr<HeldListSearch> search = scope->held_list_search(key);
  auto* page = new OwnerListPageModel(
      key, std::make_shared<const std::vector<std::int64_t>>(search->all_rows()), status_);
  connect_image_actions(*page->imageActions(), scope);
  const OwnerCardPlace place{scope->state->output_folder(), scope->pictures, &services_.endpoints};
  // The list's texts are readied for short searches, and its people found for the person
  // filter, once the first page is on its way: the reading holds the archive a while.
  auto ready_search = std::make_shared<std::function<void()>>(
      [this, page, search, scope] { ready_owner_search(*page, search, scope); });
  const auto first_shown = [ready_search] {
    if (*ready_search) std::exchange(*ready_search, nullptr)();
  };
  page->on_read_page = [this, page, access, place, scope, first_shown](
                           std::vector<std::int64_t> rows, std::uint64_t ticket) {
    if (page->posts()) {
      work_.run_then(
          page,
          [access, place, rows] {
            return owner_cards<PostCardRow>(
                *access, rows, held_posts_at,
                [&place](const sources::Post& p) { return post_card_row(p, place); });
          },
          [ticket, first_shown](OwnerListPageModel& shown, std::vector<PostCardRow> cards) {
            shown.show_posts(ticket, std::move(cards));
            first_shown();
          },
          &scope->cancel);
    } else {
      work_.run_then(
          page,
          [access, place, rows] {
            return owner_cards<GuestbookCardRow>(*access, rows, held_guestbook_at,
                                                 [&place](const sources::GuestbookMessage& m) {
                                                   return guestbook_card_row(m, place);
                                                 });
          },
          [ticket, first_shown](OwnerListPageModel& shown, std::vector<GuestbookCardRow> cards) {
            shown.show_messages(ticket, std::move(cards));
            first_shown();
          },
          &scope->cancel);
    }
  };
  page->on_export = [this, page, scope, access](ExportFormat format) {
    exports_.start(*page, format, scope, access);
  };
  attach_search(
      *page, {}, false, [search](const MessageFilter& filter) { return search->find(filter); },
      [](OwnerListPageModel& shown, const std::vector<std::int64_t>& found) {
        shown.show_rows(std::make_shared<const std::vector<std::int64_t>>(found));
      },
      scope);
  // A list without rows has no first page to wait for.
  if (page->rows()->empty()) first_shown();
  return page;
}

void PageFactory::ready_owner_search(OwnerListPageModel& page,
                                     std::shared_ptr<HeldListSearch> search,
                                     const std::shared_ptr<LoginScope>& scope) {
  work_.run_then(
      &page,
      [search = std::move(search)] {
        std::vector<SearchFilterModel::Person> people;
        for (HeldPerson& p : search->warm_up()) {
          people.push_back({std::move(p.uin), std::move(p.name)});
        }
        return people;
      },
      [](OwnerListPageModel& shown, std::vector<SearchFilterModel::Person> people) {
        if (shown.search()) shown.search()->set_people(std::move(people));
      },
      // A thread of its own: the first folding takes a while, and the pool reads the pages.
      &scope->cancel, WorkLength::lasting);
}

}  // namespace loomhaven
