// The words of the desktop notification when a backup ends: the window's and the
// command-line exporter's alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "harvest/harvest_events.h"

namespace loomhaven::desktop {

inline constexpr const char* login_expired_notice = "登录已过期，请打开 Loomhaven 扫码登录";

// "备份完成：新增 {n} 条，共 {m} 条", "服务繁忙，进度已保存，下次继续", the expired login's
// words, or "备份失败：{reason}"; none for a harvest that the person ended.
std::optional<std::string> backup_notice(const HarvestEnd& end, std::int64_t new_items,
                                         std::int64_t total);
std::string backup_failed_notice(const std::string& reason);

}  // namespace loomhaven::desktop
