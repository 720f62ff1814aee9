// An in-process double of the social-network service: the QR login, the
// profile, the feed, the owner's post list (with each post's detail) and guestbook,
// the quote and the static files, served on 127.0.0.1 so that the real HTTP client
// can be tested end to end without the network.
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

// The owner's lists besides the feed; each can be made to misbehave on its own.
enum class ListSource { post_list, post_detail, guestbook };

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
  // The login's expiry: after this many requests of the feed and the owner's lists (0: from
  // the start) the profile, the feed and the lists answer as to a logged-out caller,
  // whatever cookies come; nothing: it lasts.
  std::optional<int> logged_out_after{};
  // The service changed its markup: every item's class string is one the client does not
  // know ("f-single f-s-s f-v2"), while the answers are the same otherwise.
  bool changed_markup = false;
  // The owner's post list: every post of the owner's that the feed shows (the same time and
  // text), and posts that never reached the feed, interleaved by time. `posts` is how many
  // the account holds as generated (never fewer than the feed's own); nothing: the feed's
  // own and as many again. Items the feed gains or loses later add or take their posts.
  std::optional<int> posts{};
  int guestbook = 0;  // messages in the owner's guestbook (0..100000)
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
  // The origin the generated addresses (pictures, avatars) name while the double does not
  // listen, for an account's values read without any request; start() names its own.
  void set_origin(std::string origin);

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
  // The login expires after `requests` more requests of the feed and the owner's lists
  // (0: at once), counted from this call; nothing: it is accepted again, as after a new login.
  void set_logged_out_after(std::optional<int> requests);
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

  // See Options::posts and Options::guestbook.
  void set_posts(std::optional<int> posts);
  void set_guestbook(int messages);
  // The owner's lists' faults, each for one source. The next `times` answers (times < 0:
  // every one) are code -10000, "使用人数过多，请稍后再试".
  void set_list_busy(ListSource source, int times);
  // The next `times` answers (times < 0: every one) asked for a position before the end hold
  // no rows at all, as the service ends a list early when it is busy.
  void set_list_ends_early(ListSource source, int times);
  // Every page holds at most `rows` rows, fewer than asked; nothing: as many as asked.
  void set_list_page_rows(ListSource source, std::optional<int> rows);
  // Every answer is this refusal (-10031, or -4009); nothing: the list is served.
  void set_list_no_permission(ListSource source, std::optional<int> code);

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
  std::string post_list_path() const;
  std::string post_detail_path() const;
  std::string guestbook_path() const;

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

  // The owner's post list as it reads now: texts are given whole and as a reader gets them
  // (a mention "@{uin:N,nick:NAME,who:1}" reads "@NAME", emoji codes stay), and as sent;
  // times are Unix seconds; picture addresses are on the double's origin.
  struct PostPicture {
    std::string id;
    std::string small, medium, large, largest;  // each a bigger picture than the one before
  };
  struct PostComment {
    std::string id, uin, name;
    long long time = 0;
    std::string content, sent_content;
    std::vector<PostComment> replies;  // a reply has none of its own
  };
  struct Post {
    std::string tid, uin, name;
    long long created = 0;
    std::string content, sent_content;
    // What the list gives of the text: cut short when long_text ("has_more_con" 1).
    std::string listed_content, listed_sent_content;
    bool long_text = false;
    int forward_count = 0;
    // Every comment, oldest first (the list carries the first 20, the detail any page).
    std::vector<PostComment> comments;
    // Every picture (the list carries the first 9, the detail all of them).
    std::vector<PostPicture> pictures;
    bool is_private = false;
    std::string device, location;
    // A post passed on: whose it was and its text; the post's own text may be empty.
    bool forward = false;
    std::string forwarded_uin, forwarded_name, forwarded_content;
    // The feed item (as item() counts them) that shows this post; nothing: it never
    // reached the feed.
    std::optional<int> feed_index;
  };
  int posts_total() const;
  Post post(int position) const;  // 0: the newest

  // The owner's guestbook, newest first.
  struct GuestbookReply {
    std::string uin, name;
    long long time = 0;
    std::string content;
  };
  struct GuestbookMessage {
    std::string id, uin, name;
    long long time = 0;
    // The text as a reader gets it: lines joined by "\n", entities decoded.
    std::string content;
    std::string html;  // "htmlContent": lines joined by "<br>", with entities
    std::string ubb;   // "ubbContent": the plain text, or empty (a reader takes the HTML)
    bool is_private = false;
    std::vector<GuestbookReply> replies;  // the owner's
  };
  int guestbook_total() const;
  GuestbookMessage guestbook_message(int index) const;

 private:
  std::unique_ptr<FakeState> state_;
};

}  // namespace fakeqzone
