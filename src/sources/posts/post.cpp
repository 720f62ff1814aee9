#include "sources/posts/post.h"

#include <algorithm>

namespace loomhaven::sources {

std::vector<std::string> PostPicture::addresses_to_try() const {
  std::vector<std::string> addresses;
  for (const std::string* address : {&largest, &large, &medium}) {
    if (address->empty()) continue;
    if (std::find(addresses.begin(), addresses.end(), *address) == addresses.end()) {
      addresses.push_back(*address);
    }
  }
  return addresses;
}

std::string PostPicture::best_address() const {
  const auto addresses = addresses_to_try();
  return addresses.empty() ? small : addresses.front();
}

}  // namespace loomhaven::sources
