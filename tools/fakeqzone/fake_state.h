// The inside of FakeQzone, shared by the files that answer its endpoints.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fakeqzone/fake_qzone.h"
#include "fakeqzone/feed_generator.h"
#include "fakeqzone/mini_http_server.h"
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
  // The login's expiry (options.logged_out_after), counted in feed requests since it was set.
  int feed_requests_since_expiry_set = 0;
  // Every feed answer as sent, once a test asked for them.
  bool remember_feed_answers = false;
  std::vector<ServedFeedAnswer> feed_answers;

  // The generator indices the feed shows now at [offset, offset + count), and how many
  // items it shows in all.
  std::vector<int> feed_window(int offset, int count) const;
  int feed_length() const;
  // Counts a feed request; true when it falls in the busy window.
  bool busy_now();
  // Whether the login has expired by now; the feed counts its requests towards it.
  bool logged_out() const;
  void count_feed_request_towards_expiry() { ++feed_requests_since_expiry_set; }

  MiniHttpServer server;

  // The generated account as it reads now.
  FeedGenerator generator() const;

  // Derived values, fixed by the options.
  std::string p_skey() const;
  std::string skey() const;
  std::string plain_account() const { return plain_uin(options.account_uin); }
};

// One answer per endpoint; each takes the lock itself.
Reply answer_qr_show(FakeState& state);
Reply answer_qr_poll(FakeState& state, const RecordedRequest& request);
Reply answer_check_sig(FakeState& state, const RecordedRequest& request);
Reply answer_profile(FakeState& state, const RecordedRequest& request);
Reply answer_feed(FakeState& state, const RecordedRequest& request);
// Everything else: quote, announcement, pictures, the login-success page; 404 otherwise.
Reply answer_static(FakeState& state, const RecordedRequest& request);

Reply text_reply(int status, std::string content_type, std::string body);

}  // namespace fakeqzone
