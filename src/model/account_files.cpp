/*
 * Accepts an account number only when it is non-empty and all digits.
 */
#include "model/account_files.h"

namespace loomhaven::account_files {

bool is_account_number(std::string_view uin) {
  return !uin.empty() && uin.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace loomhaven::account_files
