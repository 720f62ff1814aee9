#include "app/held_list_search.h"

#include <exception>

namespace loomhaven {

std::vector<std::int64_t> HeldListSearch::all_rows() {
  try {
    return archive_->read(
        [this](Archive& archive) { return find_held_rows(archive, source_, MessageFilter{}); });
  } catch (const std::exception&) {
    // No archive yet, or one of an earlier version that only a harvest brings up: an empty
    // list, as after a harvest that did not walk it.
    return {};
  }
}

std::vector<std::int64_t> HeldListSearch::find(const MessageFilter& filter) {
  std::shared_ptr<const HeldTexts> texts;
  {
    const std::lock_guard lock(mutex_);
    texts = texts_;
  }
  try {
    return archive_->read([&](Archive& archive) {
      return texts ? find_held_rows(archive, source_, filter, *texts)
                   : find_held_rows(archive, source_, filter);
    });
  } catch (const std::exception&) {
    return {};  // no archive: nothing to find
  }
}

std::vector<HeldPerson> HeldListSearch::warm_up() {
  // One reading at a time: a page opened again meanwhile waits for it, then finds it done.
  const std::lock_guard warming(warming_);
  {
    const std::lock_guard lock(mutex_);
    if (texts_) return texts_->people;
  }
  std::vector<HeldTextRow> rows;
  try {
    rows = archive_->read([this](Archive& archive) { return read_held_texts(archive, source_); });
  } catch (const std::exception&) {
    return {};  // no archive: nobody to choose
  }
  // Folded outside the archive's lock: the page's reads go on meanwhile.
  auto texts = std::make_shared<const HeldTexts>(fold_held_texts(rows, source_));
  const std::lock_guard lock(mutex_);
  texts_ = std::move(texts);
  return texts_->people;
}

}  // namespace loomhaven
