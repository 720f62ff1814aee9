// The session's lists after post-processing, turned into what the site is written from:
// each picture address becomes its file in the account's picture folder (the folder the
// HTML export and the archive share, one file per address), each person's avatar the
// file "avatars/{uin}.jpg".
#pragma once

#include <string>
#include <string_view>

#include "model/session_state.h"
#include "site/site_input.h"

namespace loomhaven::site {

// "images/{digest}.jpg" for an address that may be fetched; empty for any other value,
// which the site shows as no picture.
std::string picture_file_for(std::string_view address);
// "avatars/{uin}.jpg"; empty for an account number that is not all digits.
std::string avatar_file_for(std::string_view uin);

// `owner`: the owner's post list and guestbook beside the feed, as the archive holds them;
// with them, the history of 说说 and 留言 that holds each of their entries once.
SiteInput site_input_from(const StateSnapshot& lists, const sources::SourceLists& owner = {});

}  // namespace loomhaven::site
