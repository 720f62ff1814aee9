#include "service/login_poller.h"

namespace loomhaven {

void run_login_poller(ServiceContext& ctx, QrStatusView& view,
                      const std::function<void()>& on_login, PollerSettings settings) {
  while (!ctx.cancel.cancelled()) {
    const QrState state = view.state();
    if (is_final(state)) return;
    ctx.status.log(qr_status_text(state), status::info);
    // The login is real even when the page went away during this poll: whether its
    // sequence still runs is for `on_login` to decide, not for the page.
    if (ctx.session.qrsig().has_value() && update_qr_code_status(ctx, view).login_completed) {
      on_login();
    }
    if (!ctx.sleeper.sleep_for(settings.period, ctx.cancel)) return;
  }
}

}  // namespace loomhaven
