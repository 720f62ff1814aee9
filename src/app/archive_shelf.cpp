#include "app/archive_shelf.h"

#include <exception>
#include <vector>

#include "archive/archive_listing.h"
#include "export/platform.h"
#include "views/archive_rows.h"

namespace loomhaven {

namespace {

// What opening gives back to the UI thread: the archive, or why it cannot be opened.
struct Opening {
  ArchiveShelf::Opened opened;
  std::string error;
};

}  // namespace

ArchiveShelf::ArchiveShelf(const AppServices& services, StatusSink& status, BackgroundWork& work,
                           QObject* model_parent)
    : services_(services),
      status_(status),
      work_(work),
      model_(new ArchiveListModel(model_parent)) {
  model_->on_open = [this](const std::string& file) { open(file); };
}

void ArchiveShelf::refresh() {
  const std::uint64_t reading = ++reading_;
  model_->set_loading(true);
  const std::filesystem::path base = base_folder_for(services_.platform());
  const bool started = work_.run_then(
      model_,
      [base, &endpoints = services_.endpoints] {
        std::vector<ArchiveRow> rows;
        for (const auto& file : find_archives(base)) {
          rows.push_back(archive_row(read_listing(file, endpoints)));
        }
        return rows;
      },
      [this, reading](ArchiveListModel& model, const std::vector<ArchiveRow>& rows) {
        if (reading != reading_) return;
        model.set_rows(rows);
        model.set_loading(false);
      });
  if (!started) model_->set_loading(false);
}

void ArchiveShelf::open(const std::string& file) {
  if (model_->opening()) return;
  model_->set_opening(true);
  status_.log("正在打开存档：" + file);
  const bool started = work_.run_then(
      model_,
      [this, file] {
        Opening result;
        try {
          auto archive = std::make_shared<ArchiveSession>(file, services_.endpoints);
          auto lists = std::make_shared<SessionState>();
          const std::optional<AccountInfo> account = archive->load_lists(*lists, status_);
          if (account) {
            result.opened.avatar = account_avatar(*account);
            result.opened.name = account_name(*account);
          }
          result.opened.archive = std::move(archive);
          result.opened.lists = std::move(lists);
        } catch (const std::exception& e) {
          result.error = e.what();
        }
        return result;
      },
      [this](ArchiveListModel& model, const Opening& result) {
        model.set_opening(false);
        if (!result.error.empty()) {
          status_.log("无法打开存档：" + result.error, status::error);
          // The card shows the reason from now on.
          refresh();
          return;
        }
        if (on_opened) on_opened(result.opened);
      });
  if (!started) model_->set_opening(false);
}

}  // namespace loomhaven
