// The pictures and avatars of a window opened on an archive without a login: shown from
// the files the archive's folder keeps and from the avatars the archive stores, never
// from the network. A picture that was never saved is not shown; a person without a
// stored avatar shows the name in its place.
#pragma once

#include <memory>

#include "archive/archive_session.h"
#include "views/picture_sources.h"

namespace loomhaven {

PictureSources offline_picture_sources(std::shared_ptr<ArchiveSession> archive);

}  // namespace loomhaven
