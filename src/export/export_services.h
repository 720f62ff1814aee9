// What an export needs beyond what it writes: where pictures come from, where it reports,
// when it stops, and the turns it takes. One bundle, handed down unchanged from the
// window, the command-line exporter and the export of everything to each writer.
#pragma once

#include <mutex>

#include "export/picture_progress.h"
#include "model/endpoints.h"
#include "model/status.h"
#include "model/timing.h"
#include "service/http_client.h"

namespace loomhaven {

struct ExportServices {
  // Where missing pictures and avatars are fetched from. None: nothing is requested, and
  // what is not on disk stays missing.
  HttpClient* http = nullptr;
  const Endpoints& endpoints;
  // Each picture saved on the way is reported here, as it happens.
  StatusSink& status;
  // Raised: no further download; what is written is written from what is on disk.
  const Cancellation* cancel = nullptr;
  // How far an HTML page's pictures are.
  PictureProgressListener progress = {};
  // The turns exports take where several may run at once (the window): every file is
  // written holding `write_turn`, one after another; an HTML page's pictures are fetched
  // holding `picture_turn` only, so that a slow picture never holds up another export.
  // None: no turns to take.
  std::mutex* write_turn = nullptr;
  std::mutex* picture_turn = nullptr;

  bool cancelled() const { return cancel != nullptr && cancel->cancelled(); }
};

// Holds `turn` while the lock lives, when there is one.
std::unique_lock<std::mutex> take_turn(std::mutex* turn);

}  // namespace loomhaven
