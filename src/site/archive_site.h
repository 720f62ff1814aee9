// The offline site written from an archive: its messages post-processed as a harvest's
// are, the owner's post list and guestbook it holds, the avatars it keeps, and the pictures
// already in the account's folder. Nothing is requested unless a client is given.
#pragma once

#include <string>

#include "archive/archive.h"
#include "archive/archive_session.h"
#include "site/site_export.h"

namespace loomhaven::site {

// The avatars the archive keeps: the account's own, and each person's once fetched.
StoredAvatars archive_avatars(Archive& archive);

// The avatars kept by the archive a window has open.
StoredAvatars session_avatars(ArchiveSession& session);

// Reports as export_site does; an archive that names no account is refused with a report.
void export_site_from_archive(Archive& archive, const std::string& save_path,
                              const ExportServices& services);

}  // namespace loomhaven::site
