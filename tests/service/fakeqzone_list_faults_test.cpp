// The owner's lists as the double serves them when things go wrong, read with the client's
// own requests and readers: refusals (busy, no permission) on the list they are set for
// only, lists that end early, a login that is not the account's or has expired; and where
// the lists are and what the double records of their requests.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fake_lists.h"
#include "fakeqzone/fake_qzone.h"
#include "service/feed_answer.h"

namespace loomhaven {
namespace {

using fakeqzone::FakeQzone;
using fakeqzone::ListSource;
using fakewire::Lists;
using sources::ListAnswerKind;

constexpr ListSource all_sources[] = {ListSource::post_list, ListSource::post_detail,
                                      ListSource::guestbook};

std::string name_of(ListSource source) {
  switch (source) {
    case ListSource::post_list:
      return "post list";
    case ListSource::post_detail:
      return "post detail";
    case ListSource::guestbook:
      return "guestbook";
  }
  return "?";
}

// An account whose three lists all have rows: posts, a post with more comments than a page
// holds, and guestbook messages.
struct Account {
  Account() : lists(options()) {
    for (int p = 0; p < lists.fake.posts_total(); ++p) {
      const FakeQzone::Post post = lists.fake.post(p);
      if (post.comments.size() > comments) {
        comments = post.comments.size();
        tid = post.tid;
      }
    }
  }
  static fakeqzone::Options options() {
    fakeqzone::Options options = fakewire::account(60, 71);
    options.guestbook = 35;
    return options;
  }

  HttpRequest request(ListSource source, std::int64_t position) const {
    HttpRequest request;
    switch (source) {
      case ListSource::post_list:
        request = sources::post_list_request(lists.endpoints, lists.keys, position);
        break;
      case ListSource::post_detail:
        request = sources::post_detail_request(lists.endpoints, lists.keys, tid, position);
        break;
      case ListSource::guestbook:
        request = sources::guestbook_request(lists.endpoints, lists.keys, position);
        break;
    }
    request.cookies = lists.keys.cookies;
    return request;
  }

  // The answer's head and the rows it held, whichever list it is.
  struct Answer {
    sources::ListAnswerHead head;
    std::size_t rows = 0;
  };
  Answer read(ListSource source, const std::string& body) const {
    switch (source) {
      case ListSource::post_list: {
        const auto page = sources::read_post_list_page(body);
        return {page.head, page.rows};
      }
      case ListSource::post_detail: {
        const auto detail = sources::read_post_detail(body);
        return {detail.head, detail.post ? detail.post->comments.size() : 0};
      }
      case ListSource::guestbook: {
        const auto page = sources::read_guestbook_page(body);
        return {page.head, page.rows};
      }
    }
    return {};
  }
  Answer ask(ListSource source, std::int64_t position = 0) {
    return read(source, lists.client.get(request(source, position)).body);
  }
  // Where the list ends: its count of rows.
  std::int64_t end_of(ListSource source) const {
    switch (source) {
      case ListSource::post_list:
        return lists.fake.posts_total();
      case ListSource::post_detail:
        return static_cast<std::int64_t>(comments);
      case ListSource::guestbook:
        return lists.fake.guestbook_total();
    }
    return 0;
  }

  Lists lists;
  std::string tid;
  std::size_t comments = 0;
};

TEST(FakeQzoneListFaults, RefusalsShowOnTheListTheyAreSetForOnly) {
  const struct Case {
    const char* name;
    std::function<void(FakeQzone&, ListSource)> set, lift;
    int refused_answers;
    ListAnswerKind kind;
    std::int64_t code;
  } cases[] = {
      {"busy twice", [](FakeQzone& f, ListSource s) { f.set_list_busy(s, 2); },
       [](FakeQzone&, ListSource) {}, 2, ListAnswerKind::busy, -10000},
      {"busy until lifted", [](FakeQzone& f, ListSource s) { f.set_list_busy(s, -1); },
       [](FakeQzone& f, ListSource s) { f.set_list_busy(s, 0); }, 4, ListAnswerKind::busy, -10000},
      {"no permission", [](FakeQzone& f, ListSource s) { f.set_list_no_permission(s, -10031); },
       [](FakeQzone& f, ListSource s) { f.set_list_no_permission(s, std::nullopt); }, 3,
       ListAnswerKind::no_permission, -10031},
      {"no permission, the other code",
       [](FakeQzone& f, ListSource s) { f.set_list_no_permission(s, -4009); },
       [](FakeQzone& f, ListSource s) { f.set_list_no_permission(s, std::nullopt); }, 3,
       ListAnswerKind::no_permission, -4009},
  };
  for (const Case& c : cases) {
    Account account;
    ASSERT_GT(account.comments, 20u);
    for (const ListSource source : all_sources) {
      SCOPED_TRACE(std::string{c.name} + " on the " + name_of(source));
      c.set(account.lists.fake, source);
      for (int answer = 0; answer < c.refused_answers; ++answer) {
        const auto refused = account.ask(source);
        EXPECT_EQ(refused.head.kind, c.kind);
        EXPECT_EQ(refused.head.code, c.code);
        EXPECT_EQ(refused.rows, 0u);
        if (c.kind == ListAnswerKind::busy) {
          EXPECT_EQ(refused.head.message, "使用人数过多，请稍后再试");
        }
        for (const ListSource other : all_sources) {
          if (other == source) continue;
          const auto served = account.ask(other);
          EXPECT_EQ(served.head.kind, ListAnswerKind::rows) << name_of(other);
          EXPECT_GT(served.rows, 0u) << name_of(other);
        }
      }
      c.lift(account.lists.fake, source);
      const auto after = account.ask(source);
      EXPECT_EQ(after.head.kind, ListAnswerKind::rows);
      EXPECT_GT(after.rows, 0u);
    }
  }
}

// The service ends a list early when busy: answers with no rows at a position before the
// end, the count of the list still given. Asking past the end is no such answer.
TEST(FakeQzoneListFaults, AListEndsEarlyOnlyAtAPositionBeforeItsEnd) {
  Account account;
  for (const ListSource source : all_sources) {
    SCOPED_TRACE(name_of(source));
    const std::int64_t end = account.end_of(source);
    ASSERT_GT(end, 0);
    account.lists.fake.set_list_ends_early(source, 2);
    const auto past_end = account.ask(source, end);
    EXPECT_EQ(past_end.head.kind, ListAnswerKind::rows);
    EXPECT_EQ(past_end.rows, 0u);
    for (int answer = 0; answer < 2; ++answer) {
      const auto early = account.ask(source, 0);
      EXPECT_EQ(early.head.kind, ListAnswerKind::rows);
      EXPECT_EQ(early.rows, 0u);
      if (source != ListSource::post_detail) {
        EXPECT_EQ(early.head.total, end);
      }
    }
    EXPECT_GT(account.ask(source, 0).rows, 0u);
  }
  // A client that stops at the first empty answer would keep fewer posts than the count.
  account.lists.fake.set_list_ends_early(ListSource::post_list, 1);
  const auto walk = account.lists.walk_posts();
  EXPECT_TRUE(walk.rows.empty());
  EXPECT_EQ(walk.total, account.lists.fake.posts_total());
}

// The lists check the login as the feed does: the account's cookies, its number in the
// query and one "g_tk" that is the token of its "p_skey".
TEST(FakeQzoneListFaults, RequestsWithoutTheAccountsLoginAreLoggedOut) {
  const struct Case {
    const char* name;
    std::function<void(HttpRequest&)> spoil;
  } cases[] = {
      {"a wrong g_tk",
       [](HttpRequest& r) {
         for (auto& [key, value] : r.query) {
           if (key == "g_tk") value = "1";
         }
       }},
      {"no g_tk",
       [](HttpRequest& r) {
         std::erase_if(r.query, [](const auto& pair) { return pair.first == "g_tk"; });
       }},
      {"g_tk twice",
       [](HttpRequest& r) {
         for (const auto& [key, value] : QueryList{r.query}) {
           if (key == "g_tk") r.query.emplace_back(key, value);
         }
       }},
      {"no p_skey cookie", [](HttpRequest& r) { r.cookies.erase("p_skey"); }},
      {"another account's uin cookie", [](HttpRequest& r) { r.cookies["uin"] = "o0999"; }},
      {"no cookies at all", [](HttpRequest& r) { r.cookies.clear(); }},
  };
  Account account;
  for (const ListSource source : all_sources) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string{c.name} + " on the " + name_of(source));
      HttpRequest request = account.request(source, 0);
      c.spoil(request);
      const HttpResponse response = account.lists.client.get(request);
      EXPECT_EQ(response.status, 200);
      const auto answer = account.read(source, response.body);
      EXPECT_EQ(answer.head.kind, ListAnswerKind::logged_out);
      EXPECT_EQ(answer.head.code, -3000);
      EXPECT_EQ(answer.rows, 0u);
    }
    EXPECT_EQ(account.ask(source).head.kind, ListAnswerKind::rows) << name_of(source);
  }
}

// An expired login refuses the lists as it refuses the feed; requests of the lists count
// towards the expiry as the feed's do, and a new login is served again.
TEST(FakeQzoneListFaults, AnExpiredLoginRefusesTheListsAndCountsTheirRequests) {
  enum class Ask { feed, post_list, post_detail, guestbook };
  const struct Case {
    const char* name;
    int logged_out_after;
    std::vector<std::pair<Ask, bool>> requests;  // (what, served)
  } cases[] = {
      {"from the start", 0, {{Ask::post_list, false}, {Ask::guestbook, false}, {Ask::feed, false}}},
      {"after three list requests",
       3,
       {{Ask::post_list, true},
        {Ask::guestbook, true},
        {Ask::post_detail, true},
        {Ask::post_list, false},
        {Ask::guestbook, false},
        {Ask::post_detail, false},
        {Ask::feed, false}}},
      {"after a feed request", 1, {{Ask::feed, true}, {Ask::post_detail, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Account account;
    account.lists.fake.set_logged_out_after(c.logged_out_after);
    const auto served = [&account](Ask what) {
      switch (what) {
        case Ask::feed:
          return !is_logged_out_answer(account.lists.feed(0, 10).body);
        case Ask::post_list:
          return account.ask(ListSource::post_list).head.kind == ListAnswerKind::rows;
        case Ask::post_detail:
          return account.ask(ListSource::post_detail).head.kind == ListAnswerKind::rows;
        case Ask::guestbook:
          return account.ask(ListSource::guestbook).head.kind == ListAnswerKind::rows;
      }
      return false;
    };
    for (std::size_t k = 0; k < c.requests.size(); ++k) {
      EXPECT_EQ(served(c.requests[k].first), c.requests[k].second) << "request " << k;
    }
    account.lists.fake.set_logged_out_after(std::nullopt);
    for (const Ask what : {Ask::post_list, Ask::post_detail, Ask::guestbook, Ask::feed}) {
      EXPECT_TRUE(served(what)) << "after a new login";
    }
  }
}

// The lists are where the client looks for them, answer as script text in declared UTF-8,
// and each request is recorded as it came.
TEST(FakeQzoneListFaults, ServedAtTheClientsAddressesAndRecordedAsAsked) {
  Account account;
  const std::string origin = account.lists.fake.origin();
  const struct Case {
    ListSource source;
    std::string path, client_address, callback;
  } cases[] = {
      {ListSource::post_list, account.lists.fake.post_list_path(),
       account.lists.endpoints.post_list_page(), "_preloadCallback("},
      {ListSource::post_detail, account.lists.fake.post_detail_path(),
       account.lists.endpoints.post_detail_page(), "_Callback("},
      {ListSource::guestbook, account.lists.fake.guestbook_path(),
       account.lists.endpoints.guestbook_page(), "_Callback("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(name_of(c.source));
    EXPECT_EQ(origin + c.path, c.client_address);
    account.lists.fake.clear_requests();
    const HttpResponse response = account.lists.client.get(account.request(c.source, 0));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.content_type, "application/javascript; charset=utf-8");
    EXPECT_EQ(response.charset, "utf-8");
    EXPECT_TRUE(response.body.starts_with(c.callback)) << response.body.substr(0, 40);
    EXPECT_TRUE(response.body.ends_with(");"));

    const auto recorded = account.lists.fake.requests_to(c.path);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].cookies.at("p_skey"), account.lists.keys.cookies.at("p_skey"));
    EXPECT_TRUE(recorded[0].query.starts_with("uin=" + account.lists.keys.uin + "&"));
    EXPECT_NE(recorded[0].query.find("g_tk=" + std::to_string(account.lists.keys.g_tk)),
              std::string::npos);
  }
  EXPECT_EQ(account.lists.fake.requests().size(), 1u) << "the last case's request only";
}

}  // namespace
}  // namespace loomhaven
