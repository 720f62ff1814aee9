/*
 * Filters a list of messages by text, time and author. Rows are gathered one by one with their raw
 * texts joined in a single buffer, and a list is then prepared as row numbers into them. A search
 * first folds whatever was added since the last one, then takes text matches from the archive's
 * trigram index, or scans the buffer when the needle is short or no archive is given. Rows and
 * prepared lists meet through message addresses, so a message must be added before its list is
 * prepared.
 */
#include "archive/archive_search.h"

#include <algorithm>
#include <functional>

#include "archive/archive.h"
#include "archive/search_fold.h"
#include "archive/sqlite_db.h"

namespace loomhaven {

// Inside the quotes every character stands for itself, a quote included once doubled.
std::string fts_phrase(std::string_view folded) {
  std::string phrase = "\"";
  for (const char c : folded) {
    // A lone quote would end the phrase early: a"b becomes "a""b".
    if (c == '"') phrase += '"';
    phrase += c;
  }
  phrase += '"';
  return phrase;
}

// A NUL separates text from comment in the scanned buffer, so a needle holding one could match
// across the two.
std::string without_nul(std::string text) {
  std::erase(text, '\0');
  return text;
}

bool MessageFilter::is_empty() const { return text.empty() && !from && !until && !person_uin; }

void MatchSet::add(std::int64_t id) {
  if (id < 0) return;
  const auto index = static_cast<std::size_t>(id);
  // Large ids go to a set, so that one outlier cannot blow up the bitmap.
  if (index >= dense_ids_) {
    if (sparse_.insert(id).second) ++size_;
    return;
  }
  if (index >= bits_.size()) {
    // Doubling keeps growth cheap: with 6 slots, id 6 grows them to 12. The cap still covers
    // index, which is below dense_ids_ here.
    bits_.resize(std::min(dense_ids_, std::max(index + 1, bits_.size() * 2)));
  }
  if (!bits_[index]) {
    bits_[index] = true;
    ++size_;
  }
}

bool MatchSet::contains(std::int64_t id) const {
  if (id < 0) return false;
  const auto index = static_cast<std::size_t>(id);
  if (index >= dense_ids_) return sparse_.contains(id);
  return index < bits_.size() && bits_[index];
}

MatchSet search_index(Archive& archive, std::string_view folded_text,
                      std::optional<std::size_t> rows) {
  // A caller that knows its row count saves the counting query; 100 rows give a dense range of
  // 1224 ids.
  const std::size_t held =
      rows ? *rows : static_cast<std::size_t>(std::max<std::int64_t>(0, archive.message_count()));
  // Ids of an archive of ours run from 1 with few gaps.
  MatchSet matches(2 * held + 1024);
  auto statement =
      archive.database().prepare("SELECT rowid FROM message_search WHERE message_search MATCH ?1");
  statement.bind(1, fts_phrase(folded_text));
  while (statement.step()) matches.add(statement.int64(0));
  return matches;
}

void SearchableMessages::add(const Message& message, std::int64_t id) {
  // The author stays none when the message has no user; text_size is filled in once the texts are
  // appended.
  Row row{id, message.time, none, texts_.size(), 0};
  if (message.user) {
    const auto [slot, inserted] =
        author_index_.try_emplace(message.user->uin, static_cast<std::uint32_t>(authors_.size()));
    if (inserted) authors_.push_back(message.user->uin);
    row.author = slot->second;
  }
  texts_ += message.content.value_or(std::string{});
  if (message.comment && message.comment->content) {
    texts_.push_back('\0');
    texts_ += *message.comment->content;
  }
  row.text_size = texts_.size() - row.text_begin;
  row_of_[&message] = static_cast<std::uint32_t>(rows_.size());
  rows_.push_back(row);
}

void SearchableMessages::fold_texts() {
  if (unfolded_from_ == rows_.size()) return;
  // Text before this point is already folded and is copied as it is; only later rows are folded.
  const std::size_t start = unfolded_from_ < rows_.size() ? rows_[unfolded_from_].text_begin : 0;
  std::string folded = texts_.substr(0, start);
  folded.reserve(texts_.size() + texts_.size() / 8);
  for (std::size_t i = unfolded_from_; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    // The raw view must be taken before text_begin is overwritten: folding can change a text's
    // length, so each later row may shift.
    const std::string_view raw(texts_.data() + row.text_begin, row.text_size);
    row.text_begin = folded.size();
    // Folding keeps the NUL between text and comment.
    folded += search_fold::fold(raw);
    row.text_size = folded.size() - row.text_begin;
  }
  texts_ = std::move(folded);
  unfolded_from_ = rows_.size();
}

SearchableList SearchableMessages::prepare(const std::vector<MessagePtr>& list) const {
  SearchableList prepared;
  prepared.messages_.reserve(list.size());
  prepared.rows_.reserve(list.size());
  for (const MessagePtr& message : list) {
    if (!message) continue;
    const auto found = row_of_.find(message.get());
    prepared.messages_.push_back(message);
    // An unknown message keeps its place with none, so both vectors stay parallel; search leaves
    // it out.
    prepared.rows_.push_back(found != row_of_.end() ? found->second : none);
  }
  return prepared;
}

bool SearchableMessages::passes_other_filters(const Row& row, const MessageFilter& filter,
                                              std::uint32_t person) const {
  // Both bounds are inclusive, and a message without a time fails as soon as either is set.
  if (filter.from || filter.until) {
    if (!row.time) return false;
    if (filter.from && *row.time < *filter.from) return false;
    if (filter.until && *row.time > *filter.until) return false;
  }
  return !filter.person_uin || row.author == person;
}

std::vector<MessagePtr> SearchableMessages::search(Archive* archive, const SearchableList& list,
                                                   const MessageFilter& filter) {
  fold_texts();
  const std::string needle = without_nul(search_fold::fold(filter.text));
  // Trigrams cannot find fewer than three characters, so short needles are scanned instead.
  const bool indexed = archive != nullptr && search_fold::length(needle) >= indexed_search_length;
  const MatchSet matches = indexed ? search_index(*archive, needle, rows_.size()) : MatchSet{};
  std::uint32_t person = none;
  if (filter.person_uin) {
    const auto found = author_index_.find(*filter.person_uin);
    // No row has this author, so nothing can match.
    if (found == author_index_.end()) return {};
    person = found->second;
  }
  // Set up once for all rows; a per-row memmem would set up its tables for every row.
  const std::boyer_moore_horspool_searcher scan(needle.begin(), needle.end());
  std::vector<MessagePtr> kept;
  for (std::size_t i = 0; i < list.rows_.size(); ++i) {
    if (list.rows_[i] >= rows_.size()) continue;
    const Row& row = rows_[list.rows_[i]];
    if (!passes_other_filters(row, filter, person)) continue;
    bool found = true;
    // With an empty needle found stays true, and the other filters alone decide.
    if (indexed) {
      found = matches.contains(row.id);
    } else if (!needle.empty()) {
      const char* begin = texts_.data() + row.text_begin;
      const char* end = begin + row.text_size;
      found = std::search(begin, end, scan) != end;
    }
    if (found) kept.push_back(list.messages_[i]);
  }
  return kept;
}

std::vector<UserPtr> matching_people(const std::vector<UserPtr>& people, std::string_view text) {
  // An empty text is found in every name, so it keeps all non-null people.
  const std::string needle = search_fold::fold(text);
  std::vector<UserPtr> kept;
  for (const UserPtr& user : people) {
    if (!user) continue;
    if (search_fold::fold(user->username).find(needle) != std::string::npos ||
        search_fold::fold(user->uin).find(needle) != std::string::npos) {
      kept.push_back(user);
    }
  }
  return kept;
}

}  // namespace loomhaven
