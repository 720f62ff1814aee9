// The generated account's feed: item i (the i-th newest) is made from (seed, i) alone,
// so any page of a large account costs only its own items, and tests can ask for the
// expected values of any item.
#pragma once

#include <cstdint>
#include <string>

#include "fakeqzone/fake_qzone.h"

namespace fakeqzone {

class FeedGenerator {
 public:
  // `owner_uin` is the plain account number; `origin` prefixes every address in the HTML.
  FeedGenerator(std::uint32_t seed, std::string owner_uin, std::string nick, std::string origin);

  FakeQzone::Item item(int index) const;
  // The item's markup as a browser would see it, before the feed's script escaping.
  std::string item_html(int index) const;
  // A whole feed answer for items [offset, min(offset + count, total)).
  std::string page(int offset, int count, int total) const;

 private:
  struct Plan;
  Plan plan(int index) const;
  std::string markup(const Plan& p) const;

  std::uint32_t seed_;
  std::string owner_uin_;
  std::string nick_;
  std::string origin_;
};

// The feed's script-string escaping: markup characters as \xNN, "/" as "\/", the rest
// (Chinese, emoji) as raw UTF-8.
std::string script_escape(const std::string& text);

}  // namespace fakeqzone
