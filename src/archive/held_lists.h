// The owner's lists as the window pages through them: which records of a list match a
// search (the whole list when the filter is empty), newest first, as row numbers of the
// archive, and the records of one page read by those numbers, so that a page of a list of
// ten thousand posts reads its few posts only. The search looks at the texts as the index
// holds them (a post's text with a forward's original, and every comment and reply of its
// thread; a guestbook message's text and the owner's replies), at the day range, and at a
// person: a post's author or anyone in its thread, a message's writer or a replier.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/archive_search.h"
#include "sources/guestbook/guestbook_message.h"
#include "sources/posts/post.h"
#include "sources/source_page.h"

namespace loomhaven {

class Archive;

// The rows of `source` that match, in the order the lists are written (newest first).
std::vector<std::int64_t> find_held_rows(Archive& archive, sources::SourceKey source,
                                         const MessageFilter& filter);

// The posts and messages of these rows, in the order given; a row that is not there is
// left out.
std::vector<sources::Post> held_posts_at(Archive& archive, std::span<const std::int64_t> rows);
std::vector<sources::GuestbookMessage> held_guestbook_at(Archive& archive,
                                                         std::span<const std::int64_t> rows);

// Every post and message held, newest first.
std::vector<sources::Post> all_held_posts(Archive& archive);
// The same without their comment threads, which the picture wall and the counts never read.
std::vector<sources::Post> all_held_posts_without_threads(Archive& archive);
std::vector<sources::GuestbookMessage> all_held_guestbook(Archive& archive);

// What searches of a list need beside the index, read once when its page opens: each row's
// texts folded (for texts shorter than the index's trigrams, looked for in memory rather
// than folded again by SQLite at every search), and everyone who appears in the list (the
// posts' authors and everyone in their threads, the guestbook's writers and repliers), once
// each under the name met last, those met most often first: the choices of a person filter.
struct HeldPerson {
  std::string uin;
  std::string name;
  std::int64_t appearances = 0;
};
struct HeldTexts {
  // In the list's order: each row and its own text (a post's with a forward's original), a
  // NUL, its thread's texts, folded; and where each row stands in it.
  std::vector<std::pair<std::int64_t, std::string>> folded;
  std::unordered_map<std::int64_t, std::size_t> place;
  std::vector<HeldPerson> people;

  // Whether the row's folded texts hold `needle`.
  bool holds(std::int64_t row, std::string_view needle) const;
};

// The list's texts as the archive keeps them: quick, under the archive's lock.
struct HeldTextRow {
  std::int64_t row = 0;
  std::string uin;
  std::string name;
  std::string text;
  std::string thread;  // the thread as the archive keeps it (JSON)
};
std::vector<HeldTextRow> read_held_texts(Archive& archive, sources::SourceKey source);
// Folded and counted: slow, and without the archive.
HeldTexts fold_held_texts(const std::vector<HeldTextRow>& rows, sources::SourceKey source);

// find_held_rows, a text shorter than a trigram looked for in `texts` rather than by
// SQLite (the other filters still in SQL).
std::vector<std::int64_t> find_held_rows(Archive& archive, sources::SourceKey source,
                                         const MessageFilter& filter, const HeldTexts& texts);

}  // namespace loomhaven
