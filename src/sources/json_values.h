// Reading the service's JSON as it comes: a number may come as a number or as its digits in
// a string, a text as a string or a number, and any field may be missing or null. Every
// reader gives a plain value and never throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace loomhaven::sources {

// The member `key` of an object; nothing for a missing or null one, or when `object` is no
// object.
const nlohmann::json* member(const nlohmann::json& object, std::string_view key);

// A whole number: a JSON integer, a float without a fraction, or a string of digits with
// an optional sign. Nothing otherwise.
std::optional<std::int64_t> number_at(const nlohmann::json& object, std::string_view key);
// The same, 0 when absent.
std::int64_t number_or_zero(const nlohmann::json& object, std::string_view key);
// A text: a string, or a number written in decimal; "" when absent or anything else.
std::string text_at(const nlohmann::json& object, std::string_view key);
// An array member, or nothing for anything else (null, missing, an object).
const nlohmann::json* array_at(const nlohmann::json& object, std::string_view key);

}  // namespace loomhaven::sources
