/*
 * Builds the records, list descriptions and wall pictures that view tests put into their pages.
 * Messages come from the shared message builder and people are made directly; both then go through
 * to_list_records, so a page test gets its rows by one conversion whichever kind it shows.
 */
#include "record_fixtures.h"

#include "support/message_builder.h"

namespace loomhaven::testing {

MessagePtr make_message(const MessageSpec& spec, const Endpoints& endpoints) {
  MessageBuilder message = a_message()
                               .at(DateTime::make(2019, 3, 4, 12, 34, spec.second))
                               .saying(spec.content)
                               .with_picture(spec.picture);
  // The author is fixed, so messages made with one set of endpoints differ only by second, text,
  // picture and comment.
  if (spec.has_author) message.by("20001", "作者", endpoints);
  if (spec.comment) message.with_comment(spec.comment);
  return message;
}

std::shared_ptr<const std::vector<ListRecord>> message_records(
    const std::vector<MessageSpec>& specs, const Endpoints& endpoints) {
  std::vector<MessagePtr> messages;
  for (const MessageSpec& spec : specs) messages.push_back(make_message(spec, endpoints));
  return std::make_shared<const std::vector<ListRecord>>(to_list_records(messages));
}

// A count of 0 gives a pointer to an empty list, not a null pointer.
std::shared_ptr<const std::vector<ListRecord>> user_records(int count, const Endpoints& endpoints) {
  std::vector<UserPtr> users;
  for (int i = 1; i <= count; ++i) {
    users.push_back(
        std::make_shared<User>(std::to_string(10000 + i), "友" + std::to_string(i), endpoints));
  }
  return std::make_shared<const std::vector<ListRecord>>(to_list_records(users));
}

ResultList list_of(int page_size, CardKind cards, std::string_view title) {
  return ResultList{"Test", title, title, {}, page_size, cards};
}

std::vector<memories::WallPicture> wall_of(const std::vector<MessagePtr>& all_messages) {
  StateSnapshot feed;
  // The other parts of the snapshot stay at their defaults.
  feed.all_messages = all_messages;
  return memories::wall_pictures(feed, {});
}

}  // namespace loomhaven::testing
