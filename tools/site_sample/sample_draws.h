// What the parts of the sample account share: a reproducible pseudo-random number for item i
// and a purpose, and a file written with its folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace site_sample {

inline std::uint32_t mix(std::size_t i, std::uint32_t salt) {
  std::uint32_t x = static_cast<std::uint32_t>(i) * 2654435761U ^ salt * 40503U;
  x ^= x >> 15U;
  x *= 2246822519U;
  x ^= x >> 13U;
  return x;
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace site_sample
