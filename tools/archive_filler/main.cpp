// archive-filler: writes an archive of the service double's generated feed under a base
// folder, for trying the window's start page and offline browsing without any service.
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "archive/archive_error.h"
#include "archive_filler/generated_archive.h"
#include "harvest/run_names.h"

namespace {

void usage() {
  std::cerr << "usage: archive-filler --base DIR [--uin N] [--nick TEXT] [--items N] [--seed N]\n"
               "                      [--pictures] [--owner-lists] [--guestbook N]\n"
               "                      [--outcome complete|refused|cancelled]\n";
}

// Accepts a number only if stoi consumed the whole text: "12x" stops after 2 of 3 characters and
// is refused. Text without digits or beyond the range of int throws, which ends in the same
// refusal, as does a negative value.
int as_int(const std::string& text) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || text.empty() || value < 0) {
    usage();
    std::exit(2);
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  archive_filler::GeneratedAccount account;
  std::string base;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    const bool has_value = i + 1 < argc;
    if (flag == "--pictures") {
      account.save_pictures = true;
    } else if (flag == "--owner-lists") {
      account.owner_lists = true;
    } else if (flag == "--guestbook" && has_value) {
      account.guestbook = as_int(argv[++i]);
    } else if (flag == "--base" && has_value) {
      base = argv[++i];
    } else if (flag == "--uin" && has_value) {
      account.uin = std::to_string(as_int(argv[++i]));
    } else if (flag == "--nick" && has_value) {
      account.nickname = argv[++i];
    } else if (flag == "--items" && has_value) {
      account.items = as_int(argv[++i]);
    } else if (flag == "--seed" && has_value) {
      account.seed = static_cast<std::uint32_t>(as_int(argv[++i]));
    } else if (flag == "--outcome" && has_value) {
      account.outcome = loomhaven::outcome_from_stored(argv[++i]);
    } else {
      usage();
      return 2;
    }
  }
  if (base.empty()) {
    usage();
    return 2;
  }
  try {
    std::cout << archive_filler::write_generated_archive(base, account).string() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "archive-filler: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
