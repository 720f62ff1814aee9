#include "export/html_export.h"

#include <filesystem>

#include "export/atomic_file.h"
#include "export/html_page.h"
#include "export/md5.h"
#include "export/picture_folder.h"
#include "export/platform.h"

namespace loomhaven {

namespace {

std::string reference_for(std::string_view digest, std::string_view separator) {
  std::string reference = "./images";
  reference += separator;
  reference += digest;
  reference += ".jpg";
  return reference;
}

}  // namespace

std::string picture_file_name(std::string_view address) { return string_to_md5(address) + ".jpg"; }

std::string picture_reference(std::string_view address, std::string_view separator) {
  return reference_for(string_to_md5(address), separator);
}

namespace {

// One card per message, in list order. A remote picture is shown from its local file,
// which is saved first when it is not on disk yet; saved or not, the card refers to it, so
// a later export fetches a missing one again. Other picture values are shown unchanged.
// The records are only read: the lists keep their remote addresses. Returns how many
// distinct pictures are missing; `references` owns the texts the cards point to.
std::size_t prepare_cards(const std::vector<ExportRecord>& records, const std::string& folder,
                          std::string_view separator, HttpClient& http, StatusSink& status,
                          const Cancellation* cancel, std::vector<Card>& cards,
                          std::vector<std::string>& references) {
  PictureFolder pictures(folder);
  cards.reserve(records.size());
  references.reserve(records.size());  // never reallocated: the cards point into it
  for (const auto& record : records) {
    const auto* entry = std::get_if<MessagePtr>(&record);
    if (entry == nullptr || !*entry) continue;
    const Message& m = **entry;
    if (!m.images || !is_remote_picture(*m.images)) {
      cards.push_back({&m, m.images ? std::string_view{*m.images} : std::string_view{}});
      continue;
    }
    references.push_back(
        reference_for(pictures.ensure(*m.images, http, status, cancel), separator));
    cards.push_back({&m, references.back()});
  }
  return pictures.missing();
}

}  // namespace

ExportResult export_html(const std::vector<ExportRecord>& records, const ExportTarget& target,
                         HttpClient& http, const Endpoints& endpoints, StatusSink& status,
                         const Cancellation* cancel) {
  std::size_t missing = 0;
  ExportResult result =
      write_export_file(ExportFormat::html, target, [&](const std::string& path) {
        const std::string folder =
            join_platform_path(target.save_path, "images", target.separator);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) throw FileError(ec.value(), folder);

        std::vector<Card> cards;
        std::vector<std::string> references;
        missing = prepare_cards(records, folder, target.separator, http, status, cancel, cards,
                                references);
        write_text_file(path, target.eol,
                        [&](TextOut& out) { write_html_page(cards, endpoints, out); });
      });
  if (result.succeeded()) result.pictures_missing = missing;
  return result;
}

}  // namespace loomhaven
