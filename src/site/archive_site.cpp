#include "site/archive_site.h"

#include <exception>

#include "archive/held_source_lists.h"
#include "harvest/post_processing.h"

namespace loomhaven::site {

StoredAvatars archive_avatars(Archive& archive) {
  const std::optional<AccountInfo> account = archive.account();
  const std::string owner = account ? account->uin : std::string{};
  const std::optional<std::string> owner_avatar = account ? account->avatar : std::nullopt;
  // The lookup keeps its own copies of the account's values but only a reference to the archive,
  // which must outlive it.
  return [&archive, owner, owner_avatar](std::string_view uin) -> std::optional<std::string> {
    // An account without an avatar of its own falls through to the lookup by person.
    if (uin == owner && owner_avatar) return *owner_avatar;
    return archive.person_avatar(std::string{uin});
  };
}

StoredAvatars session_avatars(ArchiveSession& session) {
  return [&session](std::string_view uin) { return session.stored_avatar(std::string{uin}); };
}

void export_site_from_archive(Archive& archive, const std::string& save_path,
                              const ExportServices& services) {
  const Endpoints& endpoints = services.endpoints;
  StatusSink& status = services.status;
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
  export_site(state.snapshot(), save_path, services, archive_avatars(archive),
              held_source_lists(archive));
}

}  // namespace loomhaven::site
