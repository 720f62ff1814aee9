/*
 * Locks the given turn, or returns a lock owning no mutex.
 */
#include "export/export_services.h"

namespace loomhaven {

std::unique_lock<std::mutex> take_turn(std::mutex* turn) {
  return turn != nullptr ? std::unique_lock(*turn) : std::unique_lock<std::mutex>();
}

}  // namespace loomhaven
