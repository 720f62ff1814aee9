// The double's guestbook read with the client's own request and reader over real HTTP:
// every message once, newest first, as the account was made, whether its plain text came
// or only its HTML.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "fake_lists.h"
#include "fakeqzone/fake_qzone.h"

namespace loomhaven {
namespace {

using fakeqzone::FakeQzone;
using fakeqzone::ListSource;
using fakewire::Lists;

void expect_message(const sources::GuestbookMessage& read,
                    const FakeQzone::GuestbookMessage& expected) {
  EXPECT_EQ(read.id, expected.id);
  EXPECT_EQ(read.uin, expected.uin);
  EXPECT_EQ(read.name, expected.name);
  EXPECT_EQ(read.time, expected.time);
  EXPECT_EQ(read.content, expected.content);
  EXPECT_EQ(read.is_private, expected.is_private);
  // The replies are indexed in step below, so differing counts must stop here. ASSERT returns from
  // this helper only; the calling test goes on to its next message.
  ASSERT_EQ(read.replies.size(), expected.replies.size());
  for (std::size_t r = 0; r < read.replies.size(); ++r) {
    EXPECT_EQ(read.replies[r].uin, expected.replies[r].uin);
    EXPECT_EQ(read.replies[r].name, expected.replies[r].name);
    EXPECT_EQ(read.replies[r].time, expected.replies[r].time);
    EXPECT_EQ(read.replies[r].content, expected.replies[r].content);
  }
}

// Each case starts a double of its own, walks its guestbook to the end and compares the rows with
// the double's messages by index, where index 0 is the newest.
TEST(FakeQzoneGuestbook, WalkedByStartItHoldsEveryMessageOnceNewestFirst) {
  const struct Case {
    const char* name;
    int messages;
    // Rows per answer; without a value the double's paging is left alone and pages of 10 are
    // expected.
    std::optional<int> page_rows;
  } cases[] = {
      {"pages as asked", 64, std::nullopt},
      {"pages of 7 rows", 64, 7},
      {"one page", 10, std::nullopt},
      {"an empty guestbook", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakeqzone::Options options = fakewire::account(20, 61);
    options.guestbook = c.messages;
    Lists lists{options};
    lists.fake.set_list_page_rows(ListSource::guestbook, c.page_rows);
    ASSERT_EQ(lists.fake.guestbook_total(), c.messages);

    const auto walk = lists.walk_guestbook();
    ASSERT_TRUE(walk.every_answer_had_rows_kind);
    // `total` is optional, so an answer without a count fails here too: the empty guestbook must
    // state 0 rather than leave it out.
    ASSERT_EQ(walk.total, c.messages);
    ASSERT_EQ(walk.rows.size(), static_cast<std::size_t>(c.messages));
    std::set<std::string> ids;
    for (std::size_t i = 0; i < walk.rows.size(); ++i) {
      SCOPED_TRACE("message " + std::to_string(i));
      ids.insert(walk.rows[i].id);
      if (i > 0) {
        // Strictly older, so two neighbours with the same time fail as well.
        EXPECT_LT(walk.rows[i].time, walk.rows[i - 1].time);
      }
      expect_message(walk.rows[i], lists.fake.guestbook_message(static_cast<int>(i)));
    }
    // A repeated id would be stored once and leave the set smaller than the list.
    EXPECT_EQ(ids.size(), walk.rows.size());
    const std::size_t per_page = static_cast<std::size_t>(c.page_rows.value_or(10));
    // The walk stops at an empty answer or at its page limit; a last page of 0 rows shows that it
    // was the former.
    EXPECT_EQ(walk.pages.back(), 0u);
    // Leaves out the last page with rows, which may be short, and the empty one after it. 64
    // messages in sevens give nine pages of 7, then 1, then 0, and the nine are checked. Writing
    // `k + 2` on the left avoids an unsigned wrap for the empty guestbook, whose `pages` has one
    // entry.
    for (std::size_t k = 0; k + 2 < walk.pages.size(); ++k) {
      EXPECT_EQ(walk.pages[k], per_page);
    }
  }
}

// Messages of every kind: written by several people, private ones, ones the owner answered,
// and ones that came with their HTML text only, with line breaks and entities, which read
// as the same plain text.
TEST(FakeQzoneGuestbook, HoldsEveryKindOfMessage) {
  fakeqzone::Options options = fakewire::account(0, 62);
  options.guestbook = 80;
  Lists lists{options};
  const auto walk = lists.walk_guestbook();
  // Guards the indexing of `walk.rows` by the fixed 80 below.
  ASSERT_EQ(walk.rows.size(), 80u);
  std::set<std::string> writers;
  int private_messages = 0, answered = 0, html_only = 0, html_only_with_breaks = 0,
      with_entities = 0;
  for (int i = 0; i < 80; ++i) {
    const FakeQzone::GuestbookMessage expected = lists.fake.guestbook_message(i);
    const sources::GuestbookMessage& read = walk.rows[static_cast<std::size_t>(i)];
    writers.insert(read.uin);
    // The counters add up conditions, each worth 0 or 1 per message.
    private_messages += read.is_private;
    answered += !read.replies.empty();
    // Every reply must carry the uin of the logged-in account.
    for (const auto& reply : read.replies) EXPECT_EQ(reply.uin, lists.keys.uin);
    with_entities += expected.html.find("&amp;") != std::string::npos ||
                     expected.html.find("&lt;") != std::string::npos;
    // An empty `ubb` marks a message that came with its HTML only, so `content` must have been
    // read from the HTML.
    if (expected.ubb.empty()) {
      ++html_only;
      // Needs both the `<br>` in the HTML and a newline in the text read from it, so a break that
      // was dropped is not counted.
      html_only_with_breaks += expected.html.find("<br>") != std::string::npos &&
                               read.content.find('\n') != std::string::npos;
      EXPECT_EQ(read.content, expected.content) << expected.html;
    }
  }
  EXPECT_GT(writers.size(), 5u);
  for (const int kind :
       {private_messages, answered, html_only, html_only_with_breaks, with_entities}) {
    // Without this the loop could pass having met no message of some kind, and its checks would
    // prove nothing about it.
    EXPECT_GT(kind, 0);
  }
}

}  // namespace
}  // namespace loomhaven
