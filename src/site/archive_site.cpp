#include "site/archive_site.h"

#include <exception>

#include "harvest/post_processing.h"

namespace loomhaven::site {

SiteSources archive_sources(Archive& archive, HttpClient* http) {
  SiteSources sources;
  sources.http = http;
  const std::optional<AccountInfo> account = archive.account();
  const std::string owner = account ? account->uin : std::string{};
  const std::optional<std::string> owner_avatar = account ? account->avatar : std::nullopt;
  sources.stored_avatar = [&archive, owner,
                           owner_avatar](std::string_view uin) -> std::optional<std::string> {
    if (uin == owner && owner_avatar) return owner_avatar;
    return archive.person_avatar(std::string{uin});
  };
  return sources;
}

SiteSources session_sources(ArchiveSession& session, HttpClient* http) {
  SiteSources sources;
  sources.http = http;
  sources.stored_avatar = [&session](std::string_view uin) {
    return session.stored_avatar(std::string{uin});
  };
  return sources;
}

void export_site_from_archive(Archive& archive, const std::string& save_path,
                              const Endpoints& endpoints, StatusSink& status, HttpClient* http,
                              const Cancellation* cancel) {
  SessionState state;
  try {
    const std::optional<AccountInfo> account = archive.account();
    if (!account) {
      status.log("导出失败 备份里没有账号信息", status::error);
      return;
    }
    state.set_login_user(
        std::make_shared<User>(account->uin, account->nickname.value_or(std::string{}), endpoints));
    archive.load_into(state, endpoints);
  } catch (const std::exception& e) {
    status.log("导出失败 " + std::string{e.what()}, status::error);
    return;
  }
  clean_content(state, status);
  export_site(state.snapshot(), save_path, endpoints, archive_sources(archive, http), status,
              cancel);
}

}  // namespace loomhaven::site
