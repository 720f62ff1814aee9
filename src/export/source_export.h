// The owner's lists beside the feed ("全部说说", "留言板") as files: one list in one format,
// and every list there is in every format asked for, as the export of everything writes
// them after the feed's lists. Each file is "{uin}_{title}_data.{ext}" in the account's
// folder, written whole or not at all, readable by its owner alone.
#pragma once

#include <cstddef>
#include <vector>

#include "export/export_list.h"
#include "export/export_records.h"
#include "export/export_result.h"
#include "export/export_services.h"
#include "export/post_pictures.h"
#include "model/export_format.h"
#include "model/session_state.h"
#include "sources/source_lists.h"

namespace loomhaven {

// One list's file in one format; the posts' files refer to the pictures that `saved`
// holds. Never throw.
ExportResult export_posts(ExportFormat format, const std::vector<sources::Post>& posts,
                          const ExportTarget& target, const SavedPostPictures& saved);
ExportResult export_guestbook(ExportFormat format,
                              const std::vector<sources::GuestbookMessage>& messages,
                              const ExportTarget& target);

// The formats of `wanted` that a list there is written in, in the formats' own order.
std::vector<ExportFormat> source_formats(const std::vector<ExportFormat>& wanted);

// Every list of `lists` that is there (the posts, then the guestbook), in each of
// source_formats(wanted), named for the snapshot's login and written to its folder; a list
// that is absent writes nothing. Before the posts' first file their pictures are saved
// (in the services' picture turn; each file in the write turn), and that first file's
// result counts the pictures still missing. A raised cancellation stops the downloads; the
// files are still written from what is on disk. Never throws.
void export_source_lists(const sources::SourceLists& lists, const StateSnapshot& snapshot,
                         const std::vector<ExportFormat>& wanted, const ExportServices& services,
                         const ListExportSteps& steps);
// How many files export_source_lists writes for these lists.
std::size_t count_source_exports(const sources::SourceLists& lists,
                                 const std::vector<ExportFormat>& wanted);

}  // namespace loomhaven
