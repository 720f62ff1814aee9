// An in-process double of the social-network service: the QR login, the
// profile, the feed, the quote and the static files, served on 127.0.0.1 so
// that the real HTTP client can be tested end to end without the network.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

struct Options {
  int port = 0;   // 0: the system picks
  int items = 0;  // generated account size (0..100000)
  std::uint32_t seed = 1;
  int qr_success_after = 1;  // polls answered "waiting/scanning" before the final state
  QrState qr_final = QrState::success;
  std::string account_uin = "o0123456789";  // the "uin" cookie
  std::string nick = "小明";
};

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
  void set_qr(QrState final_state, int success_after);
  void set_fault_delay(std::chrono::milliseconds delay);  // for slow_headers / stall_body

  // Omit parts of the login answers to test failures.
  void set_poll_sets_uin(bool on);
  void set_poll_has_ptsigx(bool on);
  void set_check_sig_sets_p_skey(bool on);
  void set_profile_body(std::optional<std::string> raw_body);  // nullopt: the real GBK body
  void set_quote(int status, std::string body);

  // What the generated account holds: item i is the i-th newest.
  struct Item {
    std::string author_uin, author_name, time_text, content, picture_url, comment_text;
    bool has_author;
  };
  Item item(int index) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace fakeqzone
