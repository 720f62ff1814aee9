#include "cli/cli_run.h"

#include <functional>
#include <thread>

#include "account/after_login.h"
#include "archive/archive_page_sink.h"
#include "cli/archive_folders.h"
#include "cli/cli_views.h"
#include "cli/desktop_commands.h"
#include "cli/export_run.h"
#include "cli/kept_login_steps.h"
#include "cli/offline_run.h"
#include "cli/qr_modules.h"
#include "desktop/backup_notice.h"
#include "files/atomic_file.h"
#include "harvest/harvest_worker.h"
#include "harvest/post_processing.h"
#include "model/page_session.h"
#include "model/session_state.h"
#include "service/base64.h"
#include "service/login_poller.h"
#include "service/qr_state_holder.h"
#include "service/service_context.h"

namespace loomhaven::cli {

namespace {

// The picture of the code, of use only while the login lasts. It is written to a new
// file of its own (0600) renamed over whatever stood there, so a link planted in the
// working folder is replaced, never written through; it goes when the login ends.
class QrPicture {
 public:
  explicit QrPicture(std::filesystem::path path) : path_(std::move(path)) {}
  QrPicture(const QrPicture&) = delete;
  QrPicture& operator=(const QrPicture&) = delete;
  ~QrPicture() { remove(); }

  bool write(std::string_view png) {
    try {
      write_file_atomically(path_, png, Durability::unsynced);
      written_ = true;
    } catch (const FileError&) {
      return false;
    }
    return true;
  }
  void remove() {
    if (!written_) return;
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    written_ = false;
  }

 private:
  std::filesystem::path path_;
  bool written_ = false;
};

void show_qr_code(const std::string& base64, Environment& env, QrPicture& picture) {
  const std::string png = base64_decode(base64).value_or(std::string{});
  if (!picture.write(png)) env.err.line("二维码图片写入失败: " + env.qr_png.string());
  if (const auto modules = read_qr_modules(png)) {
    env.err.write(render_half_blocks(*modules, env.ansi_colours));
    env.err.line("请使用手机QQ扫码登录（二维码也已保存为 " + env.qr_png.string() + "）");
  } else {
    env.err.line("请使用手机QQ扫描 " + env.qr_png.string() + " 中的二维码登录");
  }
}

// Redraws a progress line once a second while it lives.
class Ticker {
 public:
  explicit Ticker(std::function<void()> redraw)
      : thread_([this, redraw = std::move(redraw)] {
          while (stop_.wait_for(std::chrono::seconds(1))) redraw();
        }) {}
  ~Ticker() {
    stop_.cancel();
    thread_.join();
  }
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;

 private:
  Cancellation stop_;
  std::thread thread_;
};

}  // namespace

PlatformInfo with_base_folder(PlatformInfo platform, const std::filesystem::path& folder) {
  // The base folder is the working folder itself on every system but the two that add
  // folders of their own; name such a system so that `folder` is the base as it stands.
  if (platform.os_name == "Darwin" || platform.os_name == "Windows") platform.os_name = "Other";
  platform.cwd = std::filesystem::absolute(folder);
  return platform;
}

int run_command(const Options& options, Environment& env) {
  if (options.command == Command::status) return run_status(options, env);
  if (options.command == Command::forget) return run_forget(options, env);
  if (options.command == Command::schedule) return run_schedule(options, env);
  if (options.command == Command::reparse) return run_reparse(options, env);
  return run_export(options, env);
}

int run_export(const Options& options, Environment& env) {
  if (options.offline) return run_offline_export(options, env);
  PageSession session;
  SessionState state;
  TerminalStatus status(env.err, env.clock);
  ServiceContext ctx{env.http,      session,   state,       status,
                     env.endpoints, env.clock, env.sleeper, env.stop_harvest};
  ctx.limits = env.limits;
  ctx.patience = options.patience;

  PlatformInfo platform = env.platform;
  if (options.output) {
    // Before the code is shown: a login whose files could go nowhere is no use.
    std::error_code ec;
    std::filesystem::create_directories(*options.output, ec);
    if (ec) {
      env.err.line("无法创建输出目录 " + *options.output + ": " + ec.message());
      return exit_code::failure;
    }
    platform = with_base_folder(platform, *options.output);
  }

  // A login kept for --account is checked before anything else is asked of the service.
  const std::filesystem::path base = base_folder(options, env.platform);
  const LoginStart start = start_with_kept_login(options, env, session, base);
  if (start.exit_status) return *start.exit_status;
  const bool keep_login = !start.kept && can_keep_login(options, env);

  QrStateHolder qr_view;
  TerminalUserBox user_box(env.err);
  TerminalHarvest harvest(env.err);
  NoClientStorage storage;
  // Opened by the harvest in the account's folder, and kept for the exports after it.
  std::unique_ptr<Archive> archive;
  AfterLoginParts parts{user_box, harvest, storage, platform};
  parts.open_sink = [&archive, &env](const std::string& folder) -> std::unique_ptr<PageSink> {
    archive = std::make_unique<Archive>(Archive::file_in(folder));
    return std::make_unique<ArchivePageSink>(*archive, env.endpoints);
  };
  parts.options.full = options.full;
  parts.options.feed = options.feed;
  parts.options.sources = options.sources;
  HarvestWorker worker;
  // A QR login by another account than --account names: nothing is begun for it.
  std::string other_account;
  if (start.kept) {
    Ticker ticker([&harvest] { harvest.tick(); });
    worker.start([&] { run_after_login(ctx, parts); });
    worker.join();
  } else {
    const auto code = fetch_qr_code(ctx);
    if (!code) {
      env.err.line("无法获取登录二维码: " + status.last_error());
      notify(options, env, desktop::backup_failed_notice(status.last_error()));
      return exit_code::failure;
    }
    QrPicture qr_picture(env.qr_png);
    show_qr_code(*code, env, qr_picture);
    Ticker ticker([&harvest] { harvest.tick(); });
    run_login_poller(
        ctx, qr_view,
        [&] {
          const std::string uin = logged_in_account(session);
          if (options.account && uin != *options.account) {
            other_account = uin;
            return;
          }
          worker.start([&] { run_after_login(ctx, parts); });
        },
        PollerSettings{env.poll_period});
    qr_picture.remove();
    worker.join();
  }
  env.err.finish_progress();

  const bool interrupted = env.stop_harvest.cancelled();
  const bool logged_in = state.login_user() != nullptr;
  if (!other_account.empty()) {
    env.err.line("扫码登录的账号 " + other_account + " 不是 --account 指定的 " + *options.account +
                 "，未写入任何文件");
    return exit_code::failure;
  }
  if (!worker.started() || !logged_in) {
    if (interrupted) {
      env.err.line("已中断，尚未登录，没有可写的内容");
    } else if (!worker.started()) {
      env.err.line("登录未完成：" + qr_view.status_text());
    } else {
      env.err.line("登录失败: " + status.last_error());
      notify(options, env, desktop::backup_failed_notice(status.last_error()));
    }
    return exit_code::failure;
  }
  settle_kept_login(env, session, state.output_folder(), keep_login, harvest.end());
  if (interrupted && !harvest.started()) {
    env.err.line("已中断，尚未开始获取，没有可写的内容");
    return exit_code::failure;
  }
  // A harvest that was cancelled or failed part way ends before post-processing; everything
  // the archive holds, this run's pages included, is still sorted and written, rather than
  // the unsorted lists the harvest left.
  const auto sort_what_is_held = [&] {
    if (archive) {
      ArchivePageSink held(*archive, env.endpoints);
      rebuild_lists(state, held, status);
    } else {
      clean_content(state, status);
    }
  };
  if (interrupted) {
    env.err.line("已中断：整理并写出已获取的内容（再按一次 Ctrl-C 跳过图片下载）");
    sort_what_is_held();
  } else if (!harvest.end()) {
    // The harvest never began (its archive is another program's, ...): the files written
    // before stay as they are.
    env.err.line("获取未能开始: " + status.last_error());
    notify(options, env, desktop::backup_failed_notice(status.last_error()));
    return exit_code::failure;
  } else if (harvest.end()->outcome == HarvestOutcome::failed) {
    env.err.line("获取失败：整理并写出已保存的内容");
    sort_what_is_held();
  }

  const ExportServices services{&env.http, env.endpoints, status, &env.stop_downloads};
  {
    // The pictures of a large account take minutes: the progress line counts them.
    TerminalPictures pictures(env.err);
    Ticker ticker([&pictures] { pictures.tick(); });
    export_asked(state, options, archive.get(), services,
                 [&pictures](std::string_view title, const PictureProgress& progress) {
                   pictures.show(title, progress);
                 });
  }
  env.err.finish_progress();
  const std::string summary = summary_text(state.snapshot(), env.endpoints);
  write_printable(env.out, summary);

  const std::optional<HarvestEnd> end = harvest.end();
  if (end && !interrupted) {
    const std::optional<RunInfo> run = archive ? archive->last_run() : std::nullopt;
    const auto total =
        archive ? archive->message_count() : static_cast<std::int64_t>(state.all_messages.size());
    notify(options, env, desktop::backup_notice(*end, run ? run->new_items : 0, total));
  }
  if (interrupted) return exit_code::failure;
  if (state.output_folder().empty()) {
    env.err.line("没有可用的输出目录，未写入任何文件");
    return exit_code::failure;
  }
  if (end && end->outcome == HarvestOutcome::stopped) return exit_code::refused;
  if (end && end->outcome == HarvestOutcome::login_expired) {
    env.err.line("需要扫码登录：登录在获取途中过期，已获取的内容已写出，下次从检查点继续");
    return exit_code::login_needed;
  }
  if (!end || end->outcome != HarvestOutcome::complete) {
    env.err.line("获取未完全成功: " + status.last_error());
    return exit_code::failure;
  }
  return exit_code::success;
}

}  // namespace loomhaven::cli
