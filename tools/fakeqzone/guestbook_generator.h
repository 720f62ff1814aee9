// The generated account's guestbook: message i (the i-th newest) is made from (seed, i)
// alone, written by the owner's friends, some private, some answered by the owner, some
// with line breaks and characters that its HTML text writes as entities.
#pragma once

#include <cstdint>
#include <string>

#include "fakeqzone/fake_qzone.h"

namespace fakeqzone {

class GuestbookGenerator {
 public:
  // `owner_uin` is the plain account number.
  GuestbookGenerator(std::uint32_t seed, std::string owner_uin, std::string nick);

  FakeQzone::GuestbookMessage message(int index) const;

 private:
  std::uint32_t seed_;
  std::string owner_uin_;
  std::string nick_;
};

}  // namespace fakeqzone
