// The offline site written from an archive: its messages post-processed as a harvest's
// are, the avatars it keeps, and the pictures already in the account's folder. Nothing
// is requested unless a client is given.
#pragma once

#include <string>

#include "archive/archive.h"
#include "archive/archive_session.h"
#include "model/endpoints.h"
#include "model/status.h"
#include "site/site_export.h"

namespace loomhaven::site {

// The avatars the archive keeps: the account's own, and each person's once fetched.
SiteSources archive_sources(Archive& archive, HttpClient* http = nullptr);

// The avatars kept by the archive a window has open.
SiteSources session_sources(ArchiveSession& session, HttpClient* http = nullptr);

// Reports as export_site does; an archive that names no account is refused with a report.
void export_site_from_archive(Archive& archive, const std::string& save_path,
                              const Endpoints& endpoints, StatusSink& status,
                              HttpClient* http = nullptr, const Cancellation* cancel = nullptr);

}  // namespace loomhaven::site
