/*
 * Puts the feed's lists and the owner's lists into one common shape, so that pages can be made
 * from them alike. site_lists decides which lists the site has and in what order; site_entries
 * then turns each into SiteEntry values, matching them by position.
 */
#include "site/site_lists.h"

#include "sources/service_time.h"
#include "sources/source_page.h"

namespace loomhaven::site {

namespace {

// The owner's lists share the index's second table.
constexpr std::string_view owner_index_prefix = "o-";

// The folder and the title come from the table of sources, so they are not repeated here.
SiteList owner_list(SiteListKind kind, sources::SourceKey key) {
  const sources::ListSource& source = sources::list_source(key);
  return {kind, source.site_slug, source.title, owner_index_prefix};
}

// A feed message carries no id, so its content stands in the last place, where posts give their
// tid and guestbook messages their id.
std::vector<SiteEntry> feed_entries(const std::vector<SiteMessage>& messages) {
  std::vector<SiteEntry> entries;
  entries.reserve(messages.size());
  for (const SiteMessage& m : messages) {
    entries.push_back({m.time, m.author_uin, m.author_name, m.content, {}, m.content});
  }
  return entries;
}

// The text of a forwarded post is kept apart from the post's own content, and is empty when
// nothing was forwarded.
std::vector<SiteEntry> post_entries(const std::vector<sources::Post>& posts) {
  std::vector<SiteEntry> entries;
  entries.reserve(posts.size());
  for (const sources::Post& p : posts) {
    entries.push_back({sources::service_time(p.created), p.uin, p.name, p.content,
                       p.forward ? std::string_view{p.forward->content} : std::string_view{},
                       p.tid});
  }
  return entries;
}

std::vector<SiteEntry> guestbook_entries(const std::vector<sources::GuestbookMessage>& messages) {
  std::vector<SiteEntry> entries;
  entries.reserve(messages.size());
  for (const sources::GuestbookMessage& m : messages) {
    entries.push_back({sources::service_time(m.time), m.uin, m.name, m.content, {}, m.id});
  }
  return entries;
}

}  // namespace

// An owner's list that is present but empty is still listed; only an absent one is left out. With
// four feed lists, posts take position 4 and the guestbook 5, or 4 when there are no posts.
std::vector<SiteList> site_lists(const SiteInput& input) {
  std::vector<SiteList> lists;
  for (const ResultList* list : message_lists()) {
    lists.push_back({SiteListKind::feed, list->site_slug, list->short_title, {}});
  }
  if (input.owner.posts)
    lists.push_back(owner_list(SiteListKind::posts, sources::SourceKey::posts));
  if (input.owner.guestbook) {
    lists.push_back(owner_list(SiteListKind::guestbook, sources::SourceKey::guestbook));
  }
  return lists;
}

std::vector<std::vector<SiteEntry>> site_entries(const SiteInput& input,
                                                 const std::vector<SiteList>& lists) {
  std::vector<std::vector<SiteEntry>> entries;
  entries.reserve(lists.size());
  for (std::size_t l = 0; l < lists.size(); ++l) {
    switch (lists[l].kind) {
      case SiteListKind::feed:
        entries.push_back(feed_entries(input.lists[l]));
        break;
      case SiteListKind::posts:
        entries.push_back(post_entries(*input.owner.posts));
        break;
      case SiteListKind::guestbook:
        entries.push_back(guestbook_entries(*input.owner.guestbook));
        break;
    }
  }
  return entries;
}

}  // namespace loomhaven::site
