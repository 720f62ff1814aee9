#include "cli/offline_run.h"

#include <array>
#include <cstdio>

#include "archive/archive_listing.h"
#include "archive/archive_page_sink.h"
#include "cli/archive_folders.h"
#include "cli/cli_views.h"
#include "cli/exit_codes.h"
#include "cli/export_run.h"
#include "cli/terminal.h"
#include "harvest/harvest_driver.h"
#include "harvest/list_walk.h"
#include "harvest/run_names.h"
#include "model/result_lists.h"

namespace loomhaven::cli {

namespace {

std::string time_or_none(const std::optional<DateTime>& time) {
  return time ? time->to_text_seconds() : std::string{"无"};
}

// Bytes are shown in units of 1024 * 1024 with one decimal: 3 files of 1572864 bytes in all read
// as 1.5 MB. The count of files, not of bytes, decides whether anything is there.
std::string kept_answers_text(const KeptAnswersSize& kept) {
  if (kept.files == 0) return "无";
  std::array<char, 32> megabytes{};
  std::snprintf(megabytes.data(), megabytes.size(), "%.1f",
                static_cast<double>(kept.bytes) / (1024.0 * 1024.0));
  return std::to_string(kept.files) + " 个文件，共 " + megabytes.data() + " MB";
}

// The archive under the base folder that --account names (or the only one), or nothing
// after saying why.
std::optional<AccountArchive> archive_asked_for(const Options& options, Environment& env) {
  std::string error;
  auto chosen = chosen_archive(base_folder(options, env.platform), options.account, error);
  if (!chosen) env.err.line(error);
  return chosen;
}

// The page is the offset divided by 100 in whole numbers, so offset 250 reads as page 2; the exact
// offset stands beside it because the division drops the rest. An update names the time it reaches
// back to, any other walk runs to the earliest message.
std::string range_text(const OpenRange& range) {
  const std::string from = "第 " + std::to_string(range.from_offset / 100) + " 页（偏移 " +
                           std::to_string(range.from_offset) + "）";
  if (range.kind == WalkKind::update) {
    return "更新：从" + from + "起，直到 " + time_or_none(range.until) + " 之前的消息（开始于 " +
           range.started.to_text_seconds() + "）";
  }
  return "完整获取：从" + from + "起到最早的消息（开始于 " + range.started.to_text_seconds() + "）";
}

}  // namespace

std::string status_text(const ArchiveStatistics& stats) {
  std::string text;
  text += "账号: " + (stats.account ? stats.account->uin : std::string{"（未知）"}) + "\n";
  text +=
      "昵称: " +
      (stats.account && stats.account->nickname ? *stats.account->nickname : std::string{"无"}) +
      "\n";
  for (const ResultList& list : result_lists()) {
    text += std::string{list.title} + ": " + std::to_string(stats.lists.of(list)) + "\n";
  }
  text += "最新的消息: " + time_or_none(stats.newest) + "\n";
  text += "最早的消息: " + time_or_none(stats.oldest) + "\n";
  if (stats.last_run) {
    const RunInfo& run = *stats.last_run;
    text += "上次运行: " + std::string{mode_text(run.kind)} + "，" + run.started.to_text_seconds() +
            " 开始";
    if (run.ended) text += "，" + run.ended->to_text_seconds() + " 结束";
    text += "，获取 " + std::to_string(run.pages) + " 页，新增 " + std::to_string(run.new_items) +
            " 条；" + run_outcome_text(run.outcome) + "\n";
  } else {
    text += "上次运行: 无\n";
  }
  if (stats.open_ranges.empty()) {
    text += stats.has_complete_walk ? "尚未获取的范围: 无\n" : "尚未获取的范围: 还没有完整获取过\n";
  } else {
    text += "尚未获取的范围:\n";
    for (const OpenRange& range : stats.open_ranges) text += "  " + range_text(range) + "\n";
  }
  text += "保存的原始内容: " + kept_answers_text(stats.kept_answers) + "\n";
  for (const ListCompleteness& list : stats.sources) {
    text += source_figures_text(list.title, list.figures) + "\n";
    if (const auto pictures = source_pictures_text(list.title, list.figures)) {
      text += *pictures + "\n";
    }
  }
  return text;
}

int run_offline_export(const Options& options, Environment& env) {
  const auto chosen = archive_asked_for(options, env);
  if (!chosen) return exit_code::failure;
  TerminalStatus status(env.err, env.clock);
  try {
    Archive archive(chosen->file);
    const std::optional<AccountInfo> account = archive.account();
    if (!account) {
      env.err.line("存档里没有账号信息: " + chosen->file.string());
      return exit_code::failure;
    }
    SessionState state;
    state.set_login_user(std::make_shared<User>(
        account->uin, account->nickname.value_or(std::string{}), env.endpoints));
    state.set_output_folder(chosen->file.parent_path().string());
    ArchivePageSink held(archive, env.endpoints);
    rebuild_lists(state, held, status);

    // No client: nothing leaves the machine, and pictures not saved yet stay missing.
    const ExportServices offline{nullptr, env.endpoints, status};
    export_asked(state, options, &archive, offline);
    write_printable(env.out, summary_text(state.snapshot(), env.endpoints));
  } catch (const ArchiveError& e) {
    env.err.line(e.what());
    return exit_code::failure;
  }
  return exit_code::success;
}

std::string reparse_text(const ReparseReport& report) {
  std::string text = "已重新读取 " + std::to_string(report.answers) + " 份原始内容中的 " +
                     std::to_string(report.messages) + " 条消息，其中 " +
                     std::to_string(report.changed) + " 条有变化\n";
  // This line and the next one appear only when their count is above zero, so a reparse that
  // reached everything prints a single line.
  if (report.answers_missing > 0) {
    text +=
        std::to_string(report.answers_missing) + " 份原始内容找不到或已损坏，其中的消息保持不变\n";
  }
  if (report.untraced > 0) {
    text += std::to_string(report.untraced) + " 条消息来自开始保存原始内容之前的获取，保持不变\n";
  }
  return text;
}

int run_reparse(const Options& options, Environment& env) {
  const auto chosen = archive_asked_for(options, env);
  if (!chosen) return exit_code::failure;
  try {
    Archive archive(chosen->file);
    write_printable(env.out, reparse_text(reparse_archive(archive, env.endpoints)));
  } catch (const ArchiveError& e) {
    env.err.line(e.what());
    return exit_code::failure;
  }
  return exit_code::success;
}

// One unreadable archive does not stop the others: its error is printed under its account number,
// the loop goes on, and the exit status stays at failure even if later archives read well.
int run_status(const Options& options, Environment& env) {
  const std::filesystem::path base = base_folder(options, env.platform);
  const std::vector<AccountArchive> archives = archives_under(base);
  if (archives.empty()) {
    env.err.line("在 " + base.string() + " 下没有找到存档");
    return exit_code::failure;
  }
  int result = exit_code::success;
  bool first = true;
  for (const AccountArchive& found : archives) {
    std::string block;
    try {
      // The whole block is built before any of it is printed, so an archive that fails leaves no
      // half block in the output.
      block = status_text(read_statistics(found.file, env.endpoints));
    } catch (const ArchiveError& e) {
      env.err.line(found.uin + ": " + e.what());
      result = exit_code::failure;
      continue;
    }
    // The blank line goes before a block, not after it, and first changes only once a block is
    // ready. If the first of three archives fails, the second still prints without a leading blank
    // line.
    if (!first) block.insert(0, "\n");
    first = false;
    // The nickname and the people come from the service.
    write_printable(env.out, block);
  }
  return result;
}

}  // namespace loomhaven::cli
