#include "export/html_export.h"

#include <exception>
#include <unordered_set>

#include "export/html_page.h"
#include "export/picture_folder.h"
#include "files/atomic_file.h"
#include "files/picture_name.h"
#include "files/private_files.h"
#include "model/account_files.h"

namespace loomhaven {

namespace {

std::string reference_for(std::string_view digest, std::string_view separator) {
  std::string reference = "./images";
  reference += separator;
  reference += digest;
  reference += ".jpg";
  return reference;
}

const Message* message_of(const ListRecord& record) {
  const auto* entry = std::get_if<MessagePtr>(&record);
  return entry != nullptr && *entry ? entry->get() : nullptr;
}

bool has_remote_picture(const Message& m) { return m.images && is_remote_picture(*m.images); }

}  // namespace

std::string picture_reference(std::string_view address, std::string_view separator) {
  return reference_for(picture_stem(address), separator);
}

std::size_t save_missing_pictures(const std::vector<ListRecord>& records,
                                  const ExportTarget& target, const ExportServices& services) {
  // Without an output folder there is nowhere to save to; the page's step says so.
  if (target.save_path.empty()) return 0;
  const std::string folder = picture_folder_of(target);
  make_private_subfolder(target.save_path, account_files::pictures);
  PictureFolder pictures(folder);
  // The distinct pictures still to fetch, in list order, so that the progress can count
  // them before the first one is asked for.
  std::vector<std::string_view> wanted;
  std::unordered_set<std::string_view> counted;
  for (const auto& record : records) {
    const Message* m = message_of(record);
    if (m != nullptr && has_remote_picture(*m) && pictures.wanted(*m->images) &&
        counted.insert(*m->images).second) {
      wanted.push_back(*m->images);
    }
  }
  PictureProgress now{0, wanted.size(), 0};
  const PictureProgressListener& progress = services.progress;
  if (progress && now.total > 0) progress(now);
  for (const std::string_view address : wanted) {
    pictures.ensure(address, services);
    ++now.done;
    now.missing = pictures.missing();
    if (progress) progress(now);
  }
  return pictures.missing();
}

ExportResult write_html_export(const std::vector<ListRecord>& records, const ExportTarget& target,
                               const Endpoints& endpoints, std::size_t missing) {
  ExportResult result = write_export_file(ExportFormat::html, target, [&](const std::string& path) {
    // One card per message, in list order. A remote picture is shown from its file,
    // saved or not, so that a later export fetches a missing one again; other picture
    // values are shown unchanged. The records are only read: the lists keep their
    // remote addresses. `references` owns the texts the cards point to.
    std::vector<Card> cards;
    std::vector<std::string> references;
    cards.reserve(records.size());
    references.reserve(records.size());  // never reallocated: the cards point into it
    for (const auto& record : records) {
      const Message* m = message_of(record);
      if (m == nullptr) continue;
      if (!has_remote_picture(*m)) {
        cards.push_back({m, m->images ? std::string_view{*m->images} : std::string_view{}});
        continue;
      }
      references.push_back(reference_for(picture_stem(*m->images), target.separator));
      cards.push_back({m, references.back()});
    }
    write_text_file(path, target.eol,
                    [&](TextOut& out) { write_html_page(cards, endpoints, out); });
  });
  if (result.succeeded()) result.pictures_missing = missing;
  return result;
}

ExportResult export_html(const std::vector<ListRecord>& records, const ExportTarget& target,
                         const ExportServices& services) {
  std::size_t missing = 0;
  try {
    missing = save_missing_pictures(records, target, services);
  } catch (const std::exception& e) {
    return failed_export(ExportFormat::html, e.what());
  }
  return write_html_export(records, target, services.endpoints, missing);
}

}  // namespace loomhaven
