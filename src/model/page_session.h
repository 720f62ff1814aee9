// The window's in-memory session: the last QR code's "qrsig" and, after a completed
// login, the cookie map. Thread-safe: the login poller, the "更新状态" handler and the
// harvest all use it.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace loomhaven {

// Cookie name to value, one value per name, as one response set them. The values are the
// login itself: every copy wipes them when it goes or is overwritten.
class CookieMap : public std::map<std::string, std::string> {
 public:
  using std::map<std::string, std::string>::map;
  CookieMap() = default;
  // From a plain map (the service double's cookies, say); what it held moves over.
  CookieMap(std::map<std::string, std::string>&& values) noexcept  // NOLINT(google-explicit-constructor)
      : std::map<std::string, std::string>(std::move(values)) {}
  CookieMap(const CookieMap&) = default;
  CookieMap(CookieMap&&) noexcept = default;
  CookieMap& operator=(const CookieMap& other);
  CookieMap& operator=(CookieMap&& other) noexcept;
  ~CookieMap();

 private:
  void wipe_values() noexcept;
};

class PageSession {
 public:
  std::optional<std::string> qrsig() const;
  void set_qrsig(std::string value);
  // A fetch whose response set no "qrsig" leaves no code to poll.
  void clear_qrsig();

  std::optional<CookieMap> user_cookies() const;
  bool has_user_cookies() const;
  // Stores the map only when none is stored yet; returns whether it was stored. A login
  // is completed at most once, and a stored map is never replaced. From then on the
  // process writes no core dump.
  bool store_user_cookies_once(CookieMap cookies);

  // Claims the login completion of one code, so that overlapping polls that all see the
  // login succeed send one signature check; false when that code's completion is running
  // or done. A completion that stored nothing gives its claim back.
  bool claim_login_completion(const std::string& qrsig);
  void release_login_completion(const std::string& qrsig);

  void clear();

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> qrsig_;
  std::optional<CookieMap> user_cookies_;
  std::set<std::string> claimed_codes_;
};

}  // namespace loomhaven
