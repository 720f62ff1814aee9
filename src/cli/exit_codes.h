// The command-line exporter's exit statuses, which scripts and the scheduled update read.
#pragma once

namespace loomhaven::cli::exit_code {

inline constexpr int success = 0;
inline constexpr int failure = 1;
inline constexpr int bad_arguments = 2;
inline constexpr int refused = 3;
inline constexpr int login_needed = 4;  // the login expired: only a QR scan can go on

}  // namespace loomhaven::cli::exit_code
