// The owner's post list and guestbook of the service double's generated account, in an
// archive as a harvest that walked both whole would leave them: each post of the feed's with
// the feed's time and text, the posts that never reached the feed, every picture's sizes, the
// comments and the replies, each guestbook message with the owner's replies.
#pragma once

#include <cstdint>

#include "archive/archive.h"
#include "archive_filler/generated_archive.h"

namespace archive_filler {

void write_generated_owner_lists(loomhaven::Archive& archive, std::int64_t run,
                                 const GeneratedAccount& account);

}  // namespace archive_filler
