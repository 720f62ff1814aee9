#include "account/after_login.h"

#include <exception>
#include <string>

#include "files/output_dir.h"
#include "harvest/memory_page_sink.h"

namespace loomhaven {

namespace {

constexpr std::string_view login_problem = "登录过程问题：";

void report_login_problem(ServiceContext& ctx, std::string_view what) {
  // A login ended by logout or close fails its requests on purpose; that is no news.
  if (ctx.cancel.cancelled()) return;
  std::string message{login_problem};
  message += what;
  ctx.status.log(message, status::error);
}

}  // namespace

void run_after_login(ServiceContext& ctx, AfterLoginParts parts) {
  try {
    get_login_user_info(ctx, parts.user_box);
    if (ctx.cancel.cancelled()) return;
    create_user_dir(ctx.state, ctx.status, parts.platform);
    if (ctx.cancel.cancelled()) return;
    const std::string folder = ctx.state.output_folder();
    // A harvest whose files could go nowhere (another user's folder, no permission) is
    // not begun: the folder's failure is on the status line, and no feed request is sent.
    if (folder.empty()) return;
    if (parts.account_ready) parts.account_ready(folder);
    std::unique_ptr<PageSink> sink;
    if (parts.open_sink && !folder.empty()) {
      try {
        sink = parts.open_sink(folder);
      } catch (const std::exception& e) {
        ctx.status.log(e.what(), status::error);
        return;
      }
    }
    if (!sink) sink = std::make_unique<MemoryPageSink>();
    run_harvest(ctx, parts.page.show_login_content(), parts.storage, *sink, parts.options);
  } catch (const std::exception& e) {
    report_login_problem(ctx, e.what());
  } catch (...) {
    report_login_problem(ctx, "未知错误");
  }
}

}  // namespace loomhaven
