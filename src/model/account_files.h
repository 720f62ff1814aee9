// What an account's folder ("{base folder}/{account number}") holds, by name: every
// writer and reader finds the archive, the pictures, the avatars and the site here.
#pragma once

#include <string_view>

namespace loomhaven::account_files {

// The archive of everything harvested.
inline constexpr std::string_view archive_file = "archive.sqlite";
// One file per picture address, shared by the HTML exports, the archive and the site.
inline constexpr std::string_view pictures = "images";
// The people's avatars the site shows: "{uin}.jpg".
inline constexpr std::string_view avatars = "avatars";
// The offline site.
inline constexpr std::string_view site = "site";
// The service's own answers as they came: one compressed WARC file per harvest run.
inline constexpr std::string_view raw_answers = "raw";

// Only an account number made of decimal digits is taken as a folder name: it comes from
// a service cookie, and "../x" or "/" must not choose where files go.
bool is_account_number(std::string_view uin);

}  // namespace loomhaven::account_files
