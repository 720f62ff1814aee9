// The inside of FakeQzone, shared by the files that answer its endpoints.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fakeqzone/fake_qzone.h"
#include "fakeqzone/feed_generator.h"
#include "fakeqzone/guestbook_generator.h"
#include "fakeqzone/mini_http_server.h"
#include "fakeqzone/post_generator.h"
#include "fakeqzone/wire_text.h"
#include "model/endpoints.h"

namespace fakeqzone {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct FakeState {
  explicit FakeState(Options opts);

  // Everything below the server is guarded by `mutex`.
  mutable std::mutex mutex;
  Options options;
  std::string origin;
  loomhaven::Endpoints endpoints;
  std::vector<RecordedRequest> requests;

  int qr_fetches = 0;
  struct Code {
    int number = 0;  // which fetch made it
    int polls = 0;
  };
  std::map<std::string, Code> codes;             // by qrsig
  std::map<std::string, std::string> ptsigx_of;  // qrsig -> the signature its success gave
  bool poll_sets_uin = true;
  bool poll_has_ptsigx = true;
  bool check_sig_sets_p_skey = true;
  std::optional<std::string> profile_body;
  int quote_status = 200;
  std::string quote_body;
  FeedFault feed_fault = FeedFault::none;
  int feed_fault_times = 0;
  std::chrono::milliseconds fault_delay{1500};
  PictureFault picture_fault = PictureFault::none;
  std::chrono::milliseconds picture_delay{0};

  // How the feed changed since the account was generated: items posted on top (generator
  // indices -1, -2, ...) and items deleted (by generator index).
  int added_on_top = 0;
  std::set<int> deleted;
  std::optional<long long> read_at_minute;  // recent times printed relative to it
  // The busy window: from the `busy_from`-th feed request after it was set, every feed
  // request is refused for `busy_for`, measured on `now`.
  int busy_from = 0;
  int feed_requests_since_busy_set = 0;
  std::chrono::milliseconds busy_for{0};
  std::optional<std::chrono::steady_clock::time_point> busy_opened;
  std::function<std::chrono::steady_clock::time_point()> now = [] {
    return std::chrono::steady_clock::now();
  };
  // The login's expiry (options.logged_out_after), counted in requests of the feed and the
  // owner's lists since it was set.
  int requests_since_expiry_set = 0;
  // Every feed answer as sent, once a test asked for them.
  bool remember_feed_answers = false;
  std::vector<ServedFeedAnswer> feed_answers;

  // The generator indices the feed shows now at [offset, offset + count), and how many
  // items it shows in all.
  std::vector<int> feed_window(int offset, int count) const;
  int feed_length() const;
  // Counts a feed request; true when it falls in the busy window.
  bool busy_now();
  // Whether the login has expired by now; the feed and the lists count their requests
  // towards it.
  bool logged_out() const;
  void count_request_towards_expiry() { ++requests_since_expiry_set; }

  // The owner's lists' faults (FakeQzone::set_list_*), one set per ListSource.
  struct ListFaults {
    int busy = 0;
    int ends_early = 0;
    std::optional<int> page_rows;
    std::optional<int> no_permission;
  };
  std::array<ListFaults, 3> list_faults{};
  ListFaults& faults_of(ListSource source) {
    return list_faults.at(static_cast<std::size_t>(source));
  }

  // The post list as it reads now, newest first (post_list.cpp): made when first asked for
  // and again whenever the account changed since.
  const std::vector<PostListEntry>& post_list();
  // The list's entry of the post with this tid; nothing when the list does not hold it now.
  std::optional<PostListEntry> post_entry(std::string_view tid);
  FakeQzone::Post post_of(const PostListEntry& entry) const;
  PostGenerator post_generator() const;
  GuestbookGenerator guestbook_generator() const;

  MiniHttpServer server;

  // What the post list was made from; the list is made again when any of it changes.
  struct PostListMadeOf {
    std::uint32_t seed;
    int items;
    std::optional<int> posts;
    bool repeats;
    int added_on_top;
    std::set<int> deleted;
    bool operator==(const PostListMadeOf&) const = default;
  };
  std::optional<PostListMadeOf> post_list_made_of;
  std::vector<PostListEntry> post_list_entries;

  // The generated account as it reads now.
  FeedGenerator generator() const;

  // Derived values, fixed by the options.
  std::string p_skey() const;
  std::string skey() const;
  std::string plain_account() const { return plain_uin(options.account_uin); }
};

// Whether the cookies and tokens are those of the account, as the service checks them: the
// "p_skey" and "uin" cookies, the plain account in the query's "uin", and exactly
// `g_tk_count` "g_tk" pairs, each the token of "p_skey".
bool logged_in(const FakeState& state, const RecordedRequest& request, const Pairs& query,
               std::size_t g_tk_count);
// A whole number from 0, written in digits and nothing else.
bool whole_number(const std::string* text, int& out);

// The paths of the owner's lists on the feed host, as the client requests them.
std::string post_list_path(const loomhaven::Endpoints& e);
std::string post_detail_path(const loomhaven::Endpoints& e);
std::string guestbook_path(const loomhaven::Endpoints& e);

// One answer per endpoint; each takes the lock itself.
Reply answer_qr_show(FakeState& state);
Reply answer_qr_poll(FakeState& state, const RecordedRequest& request);
Reply answer_check_sig(FakeState& state, const RecordedRequest& request);
Reply answer_profile(FakeState& state, const RecordedRequest& request);
Reply answer_feed(FakeState& state, const RecordedRequest& request);
Reply answer_post_list(FakeState& state, const RecordedRequest& request);
Reply answer_post_detail(FakeState& state, const RecordedRequest& request);
Reply answer_guestbook(FakeState& state, const RecordedRequest& request);
// Everything else: quote, announcement, pictures (the posts' too), the login-success page;
// 404 otherwise.
Reply answer_static(FakeState& state, const RecordedRequest& request);

Reply text_reply(int status, std::string content_type, std::string body);

}  // namespace fakeqzone
