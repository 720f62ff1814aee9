// A few independent jobs at once: the pictures of the owner's posts are fetched several at
// a time (the picture hosts set no pace), while what follows each one (counting it, telling
// the progress) stays on the calling thread, one after another.
#pragma once

#include <cstddef>
#include <functional>

namespace loomhaven {

// Runs job(i) for every i below `count`, at most `width` at a time, on threads of its own,
// each taking the next job as soon as it is free; calls ended(i, what job(i) returned) on
// the calling thread as each ends, in the order they end. Returns once all have ended. A
// job that throws counts as false. Without threads to be had, the jobs run one after
// another on the calling thread.
void run_bounded(std::size_t count, std::size_t width, const std::function<bool(std::size_t)>& job,
                 const std::function<void(std::size_t, bool)>& ended);

}  // namespace loomhaven
