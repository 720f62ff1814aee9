// The one crossing from the core's UTF-8 texts to Qt's strings. A string_view carries its
// size, so texts are never read up to a terminating zero that may not be there.
#pragma once

#include <QString>
#include <string_view>

namespace loomhaven {

inline QString to_qstring(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace loomhaven
