#include "model/page_session.h"

#include <utility>

#include "model/secret_memory.h"

namespace loomhaven {

CookieMap& CookieMap::operator=(const CookieMap& other) {
  if (this != &other) {
    wipe_values();
    std::map<std::string, std::string>::operator=(other);
  }
  return *this;
}

CookieMap& CookieMap::operator=(CookieMap&& other) noexcept {
  if (this != &other) {
    wipe_values();
    std::map<std::string, std::string>::operator=(std::move(other));
  }
  return *this;
}

CookieMap::~CookieMap() { wipe_values(); }

void CookieMap::wipe_values() noexcept {
  for (auto& entry : *this) wipe(entry.second);
}

std::optional<std::string> PageSession::qrsig() const {
  const std::lock_guard lock(mutex_);
  return qrsig_;
}

void PageSession::set_qrsig(std::string value) {
  const std::lock_guard lock(mutex_);
  qrsig_ = std::move(value);
}

void PageSession::clear_qrsig() {
  const std::lock_guard lock(mutex_);
  qrsig_.reset();
}

std::optional<CookieMap> PageSession::user_cookies() const {
  const std::lock_guard lock(mutex_);
  return user_cookies_;
}

bool PageSession::has_user_cookies() const {
  const std::lock_guard lock(mutex_);
  return user_cookies_.has_value();
}

bool PageSession::store_user_cookies_once(CookieMap cookies) {
  const std::lock_guard lock(mutex_);
  if (user_cookies_) return false;
  keep_out_of_core_dumps();
  user_cookies_ = std::move(cookies);
  return true;
}

bool PageSession::claim_login_completion(const std::string& qrsig) {
  const std::lock_guard lock(mutex_);
  // insert reports whether the code was new, which makes check and claim one step.
  return claimed_codes_.insert(qrsig).second;
}

void PageSession::release_login_completion(const std::string& qrsig) {
  const std::lock_guard lock(mutex_);
  claimed_codes_.erase(qrsig);
}

void PageSession::clear() {
  const std::lock_guard lock(mutex_);
  // Dropping the claims lets the same code be claimed again.
  claimed_codes_.clear();
  qrsig_.reset();
  user_cookies_.reset();
}

}  // namespace loomhaven
