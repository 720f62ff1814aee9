// A year's review kept as a picture, to share: "{uin}_年度回顾_{year}.png" in the account's
// folder, private to the user like everything else there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace loomhaven::memories {

// The width in pixels the review is drawn at for its picture.
inline constexpr int review_image_width = 1080;

// "123456_年度回顾_2019.png"; an account number that is not all digits never becomes part
// of a file name ("年度回顾_2019.png").
std::string review_image_name(std::string_view uin, int year);

// Writes the PNG whole or not at all, 0600, into the folder (made 0700 when missing), and
// returns its path. Throws FileError.
std::filesystem::path save_review_image(const std::filesystem::path& account_folder,
                                        std::string_view uin, int year, std::string_view png);

}  // namespace loomhaven::memories
