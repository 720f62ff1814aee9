// The pages of the owner's lists ("全部说说", "留言板"), made by the page factory: the list's
// rows from the archive the scope reads, each page's cards read and made off the UI thread,
// the search over the archive's index with the list's texts readied in the background, the
// exports, and the picture actions.
#include <exception>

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
  auto search = std::make_shared<HeldListSearch>(access, key);
  auto* page = new OwnerListPageModel(
      key, std::make_shared<const std::vector<std::int64_t>>(search->all_rows()), status_);
  connect_image_actions(*page->imageActions(), scope);
  const OwnerCardPlace place{scope->state->output_folder(), scope->pictures, &services_.endpoints};
  page->on_read_page = [this, page, access, place, scope](std::vector<std::int64_t> rows,
                                                          std::uint64_t ticket) {
    if (page->posts()) {
      work_.run_then(
          page,
          [access, place, rows] {
            return owner_cards<PostCardRow>(
                *access, rows, held_posts_at,
                [&place](const sources::Post& p) { return post_card_row(p, place); });
          },
          [ticket](OwnerListPageModel& shown, std::vector<PostCardRow> cards) {
            shown.show_posts(ticket, std::move(cards));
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
          [ticket](OwnerListPageModel& shown, std::vector<GuestbookCardRow> cards) {
            shown.show_messages(ticket, std::move(cards));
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
  // The list's texts readied for short searches, and its people for the person filter.
  work_.run_then(
      page,
      [search] {
        std::vector<SearchFilterModel::Person> people;
        for (HeldPerson& p : search->warm_up()) {
          people.push_back({std::move(p.uin), std::move(p.name)});
        }
        return people;
      },
      [](OwnerListPageModel& shown, std::vector<SearchFilterModel::Person> people) {
        if (shown.search()) shown.search()->set_people(std::move(people));
      },
      &scope->cancel);
  return page;
}

}  // namespace loomhaven
