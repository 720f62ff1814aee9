// An in-process double of the social-network service: the QR login, the
// profile, the feed, the quote and the static files, served on 127.0.0.1 so
// that the real HTTP client can be tested end to end without the network.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/date_time.h"

namespace fakeqzone {

enum class QrState { waiting, scanning, expired, refused, success };

struct RecordedRequest {
  std::string path;
  std::string query;  // raw query text exactly as received, without '?'
  std::vector<std::pair<std::string, std::string>> headers;  // names lower-case, in order received
  std::map<std::string, std::string> cookies;
};

enum class FeedFault {
  none,
  status_500,
  charset_gbk,
  charset_utf8_without_hyphen,
  status_404,
  no_charset,
  slow_headers,
  stall_body,
  reset,
  cut_short,
  empty_text
};

// How the feed's pictures ("/pic/N...") are delivered.
enum class PictureFault {
  none,
  stall,    // nothing at all for the delay, then the picture
  trickle,  // the head at once, then the picture one byte every delay
};

struct Options {
  int port = 0;   // 0: the system picks
  int items = 0;  // generated account size (0..100000)
  std::uint32_t seed = 1;
  // Polls of one code answered before its final state: the first half (rounded up)
  // "waiting", the rest "scanning"; poll qr_success_after + 1 and every later one
  // answers qr_final.
  int qr_success_after = 1;
  QrState qr_final = QrState::success;
  std::string account_uin = "o0123456789";  // the "uin" cookie
  std::string nick = "小明";
  // The traps of a real account: texts said again (by the same person on other days, by
  // others in the same words), a post sent twice in the same minute, old items printed to
  // the day only or with a time no reader knows, pictures addressed "//host/path".
  bool repeats = false;
  // The login's expiry: after this many feed requests (0: from the start) the profile and
  // the feed answer as to a logged-out caller, whatever cookies come; nothing: it lasts.
  std::optional<int> logged_out_after{};
  // The service changed its markup: every item's class string is one the client does not
  // know ("f-single f-s-s f-v2"), while the answers are the same otherwise.
  bool changed_markup = false;
};

// A feed answer as the double sent it.
struct ServedFeedAnswer {
  int status = 0;
  std::string body;
};

struct FakeState;

class FakeQzone {
 public:
  explicit FakeQzone(Options options = {});
  ~FakeQzone();  // stops
  FakeQzone(const FakeQzone&) = delete;
  FakeQzone& operator=(const FakeQzone&) = delete;

  void start();  // listens on 127.0.0.1, returns when ready
  void stop();
  int port() const;
  std::string origin() const;  // "http://127.0.0.1:<port>"

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests_to(std::string_view path) const;
  void clear_requests();

  // The next `times` feed answers use `fault` (times < 0: every answer).
  void set_feed_fault(FeedFault fault, int times = -1);
  void set_items(int items);

  // The feed changing between runs. New items appear on top (item(-1) is the newest of
  // them); deleted items (by the index item() takes) vanish and the rest move up.
  void add_items_on_top(int count);
  void delete_items(const std::vector<int>& indices);
  // The item indices the feed shows now, newest first.
  std::vector<int> feed_indices() const;
  // Reading the feed at this time, recent items print as "刚刚", "N分钟前", "今天 HH:MM" or
  // "昨天 HH:MM"; nothing: every time in full.
  void set_read_at(std::optional<loomhaven::DateTime> now);
  // A busy service: from the `from_request`-th feed request on (counted from this call,
  // from 1), every feed request is refused (status 503) for `duration`.
  void set_busy_window(int from_request, std::chrono::milliseconds duration);
  // The login expires after `feed_requests` more feed requests (0: at once), counted from
  // this call; nothing: it is accepted again, as after a new login.
  void set_logged_out_after(std::optional<int> feed_requests);
  // See Options::changed_markup.
  void set_changed_markup(bool on);
  // From now on every feed answer is remembered as sent, for tests that compare what a
  // client kept with what it was sent; the list starts empty.
  void remember_feed_answers();
  std::vector<ServedFeedAnswer> feed_answers() const;
  // The clock the busy window is measured on; tests with virtual time pass theirs.
  void set_clock(std::function<std::chrono::steady_clock::time_point()> now);
  void set_qr(QrState final_state, int success_after);
  void set_fault_delay(std::chrono::milliseconds delay);  // for slow_headers / stall_body
  void set_picture_fault(PictureFault fault, std::chrono::milliseconds delay);

  // Omit parts of the login answers to test failures.
  void set_poll_sets_uin(bool on);
  void set_poll_has_ptsigx(bool on);
  void set_check_sig_sets_p_skey(bool on);
  void set_profile_body(std::optional<std::string> raw_body);  // nullopt: the real GBK body
  void set_quote(int status, std::string body);

  // The cookie map a completed login stores (the signature check's cookies), for tests
  // that start after the login. The profile and feed accept any "p_skey" whose token
  // matches "g_tk", with the account's "uin".
  std::map<std::string, std::string> login_cookies() const;
  // The paths of the profile and feed endpoints, as the client requests them.
  std::string profile_path() const;
  std::string feed_path() const;

  // What the generated account holds: item i is the i-th newest. Texts are as an HTML
  // reader gives them, with no-break spaces already turned into blanks (the comment text
  // has none); picture_url is as the feed prints it, in its "/m" form; author fields are
  // empty when has_author is false.
  struct Item {
    std::string author_uin, author_name, time_text, content, picture_url, comment_text;
    bool has_author;
  };
  Item item(int index) const;
  // When item `index` was published (to the minute).
  loomhaven::DateTime published(int index) const;

 private:
  std::unique_ptr<FakeState> state_;
};

}  // namespace fakeqzone
