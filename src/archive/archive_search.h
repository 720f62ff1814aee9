// Searching the session's messages: a text found anywhere in a message's text or its
// comment (full-width/half-width and case folded), a date range and an author. Any text
// is searched literally, whatever characters it holds, and a search never fails on its
// text: three characters or more go through the archive's trigram index as one quoted
// phrase, one or two are looked for by a plain scan of the rows the other filters leave.
#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/date_time.h"
#include "model/records.h"

namespace loomhaven {

class Archive;

struct MessageFilter {
  std::string text;
  // Both ends included; a message without a time is left out once either is given.
  std::optional<DateTime> from;
  std::optional<DateTime> until;
  // The author's account number; messages without an author are left out once given.
  std::optional<std::string> person_uin;

  // No part given: every message matches, and no search is needed.
  bool is_empty() const;
};

// The trigram index answers for texts of at least this many code points (once folded);
// shorter ones are looked for by a plain scan.
inline constexpr std::size_t indexed_search_length = 3;

// The user's text, folded, as one quoted phrase of the index's query language, so that
// nothing typed (OR, NEAR(, *, ^, a column name and a colon) acts as an operator.
std::string fts_phrase(std::string_view folded);
// A NUL can be in no text the archive holds, and would end a phrase early.
std::string without_nul(std::string text);

// Which archive records matched: a set of message ids. Ids below `dense_ids` (about as
// many as the archive has rows) take a bit each; any larger id, which only a file from
// elsewhere holds, goes into a set, so no id makes the set outgrow the rows.
class MatchSet {
 public:
  explicit MatchSet(std::size_t dense_ids = 0) : dense_ids_(dense_ids) {}
  void add(std::int64_t id);
  bool contains(std::int64_t id) const;
  std::size_t size() const { return size_; }

 private:
  std::size_t dense_ids_;
  std::vector<bool> bits_;
  std::unordered_set<std::int64_t> sparse_;
  std::size_t size_ = 0;
};

// The archive records whose folded text or comment holds the folded text, through the
// index; the text must be at least three characters long once folded.
// `rows`: how many messages the archive holds (asked of it when not given).
MatchSet search_index(Archive& archive, std::string_view folded_text,
                      std::optional<std::size_t> rows = std::nullopt);

// A list readied for searching: each message's place among the searchable rows, found
// once when its page opens rather than at every search.
class SearchableList {
 public:
  const std::vector<MessagePtr>& messages() const { return messages_; }

 private:
  friend class SearchableMessages;
  std::vector<MessagePtr> messages_;
  // Places among the rows; SearchableMessages::none for a message the archive did not give.
  std::vector<std::uint32_t> rows_;
};

// The messages read from the archive, as the search sees them: which archive record each
// one is, its time and author, and its text and comment as the archive holds them
// (post-processing changes a message's text afterwards; a search looks at what was
// fetched), folded, side by side in memory so that a scan reads them in one sweep. The
// texts are folded at the first search (or fold_texts), not while an archive is read, so
// that opening one does not wait for it.
class SearchableMessages {
 public:
  // Called as each message is read from the archive, before post-processing.
  void add(const Message& message, std::int64_t id);
  std::size_t size() const { return rows_.size(); }

  SearchableList prepare(const std::vector<MessagePtr>& list) const;

  // The messages of the list that match every part of the filter, in the list's order. A
  // message that was not added never matches. Without an archive, texts of any length
  // are looked for by the scan.
  std::vector<MessagePtr> search(Archive* archive, const SearchableList& list,
                                 const MessageFilter& filter);

  // Folds the texts added so far, once; a search does it when it has not been done.
  void fold_texts();

  static constexpr std::uint32_t none = UINT32_MAX;

 private:
  struct Row {
    std::int64_t id = 0;
    std::optional<DateTime> time;
    std::uint32_t author = none;  // into authors_
    // The text and comment in texts_ (folded once fold_texts ran), a NUL between them so
    // that nothing is found across the two.
    std::size_t text_begin = 0;
    std::size_t text_size = 0;
  };
  bool passes_other_filters(const Row& row, const MessageFilter& filter,
                            std::uint32_t person) const;

  std::vector<Row> rows_;
  std::string texts_;
  // Rows from this one on hold their text as added, not yet folded.
  std::size_t unfolded_from_ = 0;
  std::vector<std::string> authors_;
  std::unordered_map<std::string, std::uint32_t> author_index_;
  std::unordered_map<const Message*, std::uint32_t> row_of_;
};

// The people whose name or account number holds `text`, folded as the index folds it,
// in the list's order: the people list is searched in memory, its people being few.
std::vector<UserPtr> matching_people(const std::vector<UserPtr>& people, std::string_view text);

}  // namespace loomhaven
