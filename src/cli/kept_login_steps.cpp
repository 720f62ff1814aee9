#include "cli/kept_login_steps.h"

#include "cli/exit_codes.h"
#include "desktop/backup_notice.h"
#include "desktop/kept_login_marker.h"
#include "service/kept_login_check.h"
#include "service/login_keys.h"

namespace loomhaven::cli {

namespace {

constexpr const char* expired_text = "登录已过期，请重新扫码登录";

// Both callers get here only with a non-null env.kept_logins: one has just loaded a login from it,
// the other has tested it.
void forget(Environment& env, const std::string& uin, const std::filesystem::path& folder) {
  desktop::forget_login(env.kept_logins, uin, folder);
}

}  // namespace

LoginStart start_with_kept_login(const Options& options, Environment& env, PageSession& session,
                                 const std::filesystem::path& base_folder) {
  LoginStart start;
  std::optional<CookieMap> kept;
  if (options.account && env.kept_logins != nullptr) {
    kept = env.kept_logins->load(*options.account);
  }
  if (kept) {
    const KeptLoginCheck check = check_kept_login(
        env.http, env.endpoints, *kept, env.limits[RequestKind::profile], &env.stop_harvest);
    switch (check.state) {
      case KeptLoginState::valid:
        if (check.uin == *options.account) {
          // The cookies are moved out, so kept must not be read after this; the return follows at
          // once.
          session.store_user_cookies_once(std::move(*kept));
          start.kept = true;
          return start;
        }
        // A login of another account under this account's name serves no one.
        forget(env, *options.account, base_folder / *options.account);
        break;
      case KeptLoginState::expired:
        forget(env, *options.account, base_folder / *options.account);
        env.err.line(expired_text);
        // Ending here keeps the --no-qr test below from reporting a second time for the same
        // expired login.
        if (options.no_qr || !env.interactive) {
          env.err.line("需要扫码登录");
          notify(options, env, desktop::login_expired_notice);
          start.exit_status = exit_code::login_needed;
          return start;
        }
        break;
      case KeptLoginState::unknown:
        // The service could not be asked: the login stays for the next run.
        env.err.line("无法确认保存的登录: " + check.reason);
        notify(options, env, desktop::backup_failed_notice(check.reason));
        start.exit_status = exit_code::failure;
        return start;
    }
  }
  // Reached with --no-qr when no login was loaded or when the loaded one belonged to another
  // account.
  if (options.no_qr) {
    env.err.line("需要扫码登录：没有保存的登录，--no-qr 不显示二维码");
    notify(options, env, desktop::login_expired_notice);
    start.exit_status = exit_code::login_needed;
  }
  return start;
}

bool can_keep_login(const Options& options, Environment& env) {
  if (!options.remember) return false;
  // A missing store and an unavailable one get the same message; without --remember the answer is
  // a silent no.
  if (env.kept_logins == nullptr || !env.kept_logins->state().available) {
    env.err.line(desktop::keyring_unavailable_text);
    return false;
  }
  return true;
}

std::string logged_in_account(const PageSession& session) {
  const std::optional<CookieMap> cookies = session.user_cookies();
  if (!cookies) return {};
  try {
    return login_keys_of(*cookies).uin;
  } catch (const LoginMissing&) {
    return {};
  }
}

void settle_kept_login(Environment& env, const PageSession& session,
                       const std::filesystem::path& account_folder, bool keep,
                       const std::optional<HarvestEnd>& end) {
  const std::string uin = logged_in_account(session);
  if (uin.empty() || env.kept_logins == nullptr) return;
  // Tested before keep, so an expired login is removed even in a run that was not asked to
  // remember one.
  if (end && end->outcome == HarvestOutcome::login_expired) {
    forget(env, uin, account_folder);
    return;
  }
  if (!keep) return;
  const std::optional<CookieMap> cookies = session.user_cookies();
  if (cookies && desktop::keep_login(*env.kept_logins, uin, *cookies, account_folder)) {
    env.err.line("登录已保存在系统钥匙串中，以后可用 --account " + uin + " 免扫码更新");
  } else {
    env.err.line(desktop::keyring_unavailable_text);
  }
}

void notify(const Options& options, Environment& env, const std::optional<std::string>& words) {
  if (!options.notify || env.notifier == nullptr || !words) return;
  env.notifier->notify(*words);
}

}  // namespace loomhaven::cli
