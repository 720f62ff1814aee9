// An archive filled with the generated feed of the service double, as a harvest of that
// feed would leave it: for tests and benchmarks of the window on an archive, and for
// trying the window's start page without any service.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "harvest/harvest_events.h"
#include "model/date_time.h"

namespace archive_filler {

struct GeneratedAccount {
  std::uint32_t seed = 7;
  std::string uin = "123456789";
  std::string nickname = "小明";
  int items = 500;
  // The host the generated picture addresses point at.
  std::string origin = "http://127.0.0.1:18123";
  // Writes each post picture into the folder's picture folder, as a harvest that saved
  // them would, so that the archive shows its pictures without network.
  bool save_pictures = false;
  // Some old items printed with their date alone (see FeedGenerator::set_day_only_times).
  bool day_only_times = false;
  // The owner's post list and guestbook beside the feed, each walked whole: the feed's own
  // posts with its times and texts and as many that never reached the feed, and `guestbook`
  // messages. Without them the archive is one of a version before these lists.
  bool owner_lists = false;
  int guestbook = 40;
  // The last run's outcome.
  loomhaven::HarvestOutcome outcome = loomhaven::HarvestOutcome::complete;
  loomhaven::DateTime now{2024, 6, 1, 9, 30, 0, 0};
};

// Writes "{base}/{uin}/archive.sqlite" (and the pictures) and returns the archive file.
std::filesystem::path write_generated_archive(const std::filesystem::path& base,
                                              const GeneratedAccount& account);

}  // namespace archive_filler
