/*
 * Turns the command line into Options, or into one message saying why it can't. parse_arguments
 * settles help, version and the command first, then looks up each option in a table that says
 * which commands accept it and whether it takes a value. take checks and stores one option at a
 * time, and conflicts runs last, when everything given is known. The first error ends parsing and
 * the partly filled Options are dropped, so the helpers needn't undo their changes.
 */
#include "cli/cli_args.h"

#include <algorithm>
#include <array>

#include "desktop/user_timer.h"
#include "files/output_dir.h"
#include "loomhaven/build_settings.h"
#include "model/account_files.h"

namespace loomhaven::cli {

namespace {

// The site is kept as a flag of its own, so it is matched before the names that format_named
// knows.
constexpr std::string_view site_format = "site";
// Longer than any wait makes sense; keeps the minutes far from overflowing.
constexpr long long most_patience_minutes = 1000000;

// "json,md,site" -> {json, md} and the site; repeats are kept once, in the order first named.
bool parse_formats(std::string_view list, Options& options, std::string& error) {
  // Gathered aside and stored only once the whole list is good; the named formats then replace
  // those in `options`.
  std::vector<ExportFormat> formats;
  bool site = false;
  std::size_t start = 0;
  // `<=` lets an empty last name be seen: "json," has size 5, so after the comma at 4 the loop
  // runs again with start 5 and refuses the empty name. "json,md" ends when start reaches 8, past
  // its size of 7.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view name = list.substr(start, comma - start);
    if (name == site_format) {
      site = true;
    } else if (const auto format = format_named(name)) {
      if (std::find(formats.begin(), formats.end(), *format) == formats.end()) {
        formats.push_back(*format);
      }
    } else {
      error = "未知的导出格式: \"" + std::string{name} + "\"（可选 json,xlsx,md,html,site）";
      return false;
    }
    start = comma + 1;
  }
  options.formats = std::move(formats);
  options.site = site;
  return true;
}

// "feed,posts" -> the feed and the post list; at least one, each known.
bool parse_sources(std::string_view list, Options& options, std::string& error) {
  // Cleared first, so the named sources replace the ones already in `options` instead of adding to
  // them.
  options.feed = false;
  options.sources.clear();
  std::size_t start = 0;
  // Split as in parse_formats: an empty list or a stray comma yields an empty name.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view name = list.substr(start, comma - start);
    if (name == "feed") {
      options.feed = true;
    } else if (const sources::ListSource* source = sources::list_source_named(name)) {
      // A repeated source is kept once, at its first place.
      if (std::find(options.sources.begin(), options.sources.end(), source->key) ==
          options.sources.end()) {
        options.sources.push_back(source->key);
      }
    } else {
      error = "未知的来源: \"" + std::string{name} + "\"（可选 feed,posts,guestbook）";
      return false;
    }
    start = comma + 1;
  }
  return true;
}

// Whole minutes from 0 to most_patience_minutes, or nothing. Signs, spaces and decimals are
// refused because only digits pass.
std::optional<std::chrono::minutes> parse_minutes(const std::string& text) {
  // Seven digits are enough for the limit of 1000000 and keep std::stoll from ever overflowing;
  // 9999999 gets past this test and is refused by the comparison below.
  if (text.empty() || text.size() > 7 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const long long minutes = std::stoll(text);
  if (minutes > most_patience_minutes) return std::nullopt;
  return std::chrono::minutes{minutes};
}

// Which commands take an option.
enum CommandSet : unsigned {
  // One bit for each command, so that an option's row can name several at once.
  for_export = 1U << 0U,
  for_status = 1U << 1U,
  for_forget = 1U << 2U,
  for_schedule = 1U << 3U,
  for_reparse = 1U << 4U,
};

// A new command needs its bit here, or every option given with it is refused as unknown.
unsigned bit_of(Command command) {
  switch (command) {
    case Command::export_lists:
      return for_export;
    case Command::status:
      return for_status;
    case Command::forget:
      return for_forget;
    case Command::schedule:
      return for_schedule;
    case Command::reparse:
      return for_reparse;
  }
  // Reached only by a value outside the enum; 0 matches no option's commands.
  return 0;
}

// One row for each option: its name with the dashes, whether a value must follow, and the commands
// that accept it.
struct OptionSpec {
  std::string_view name;
  bool takes_value;
  unsigned commands;
};

// Adding an option takes a row here, a branch in take and a line in usage_text. With a row but no
// branch it would be accepted and have no effect.
constexpr std::array<OptionSpec, 13> option_specs{{
    {"--output", true, for_export | for_status | for_forget | for_schedule | for_reparse},
    {"--formats", true, for_export | for_schedule},
    {"--full", false, for_export},
    {"--sources", true, for_export},
    {"--patience", true, for_export},
    {"--offline", false, for_export},
    {"--account", true, for_export | for_forget | for_schedule | for_reparse},
    {"--remember", false, for_export},
    {"--no-qr", false, for_export},
    {"--notify", false, for_export},
    {"--daily", true, for_schedule},
    {"--off", false, for_schedule},
    {"--list", false, for_schedule},
}};

// The pointer leads into the constant table, so it stays valid; null means no such option.
const OptionSpec* spec_of(std::string_view name) {
  for (const OptionSpec& spec : option_specs) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

// Always returns false, so a caller can set the message and leave in one statement.
bool fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

// An option's value, once checked; false with `error` set otherwise.
bool take(std::string_view name, const std::string& value, Options& options, std::string& error) {
  if (name == "--output") {
    if (value.empty()) return fail(error, "--output 不能为空");
    options.output = value;
  } else if (name == "--formats") {
    // The list is kept as typed too, beside the parsed formats.
    options.formats_text = value;
    return parse_formats(value, options, error);
  } else if (name == "--patience") {
    const auto minutes = parse_minutes(value);
    if (!minutes)
      return fail(error, "--patience 需要一个不小于 0 的整数（分钟）: \"" + value + "\"");
    options.patience = *minutes;
  } else if (name == "--account") {
    // It names a folder: only an account number may choose one.
    if (!account_files::is_account_number(value))
      return fail(error, "--account 需要一个QQ号: \"" + value + "\"");
    options.account = value;
  } else if (name == "--full") {
    options.full = true;
  } else if (name == "--sources") {
    return parse_sources(value, options, error);
  } else if (name == "--offline") {
    options.offline = true;
  } else if (name == "--remember") {
    options.remember = true;
  } else if (name == "--no-qr") {
    options.no_qr = true;
  } else if (name == "--notify") {
    options.notify = true;
  } else if (name == "--daily") {
    options.daily = desktop::parse_daily_time(value);
    if (!options.daily) return fail(error, "--daily 需要 HH:MM 形式的时间: \"" + value + "\"");
  } else if (name == "--off") {
    options.schedule_off = true;
  } else if (name == "--list") {
    options.schedule_list = true;
  }
  return true;
}

// What cannot go together.
std::string conflicts(const Options& options, const std::vector<std::string_view>& seen) {
  // Tells whether an option was typed, which its value alone can't show where Options has a
  // default, as with `--patience`.
  const auto given = [&seen](std::string_view name) {
    return std::find(seen.begin(), seen.end(), name) != seen.end();
  };
  if (options.command == Command::forget && !options.account) return "forget 需要 --account QQ号";
  if (options.command == Command::schedule) {
    // Exactly one of the three must be asked for: none gives 0, `--daily` with `--off` gives 2,
    // and both are refused.
    const int asked =
        (options.daily ? 1 : 0) + (options.schedule_off ? 1 : 0) + (options.schedule_list ? 1 : 0);
    if (asked != 1) return "schedule 需要 --daily HH:MM、--off 或 --list 之一";
    if (!options.schedule_list && !options.account) return "schedule 需要 --account QQ号";
    if (options.schedule_list && options.account) return "schedule --list 不带 --account";
    // Only `--off` and `--list` get this far without a time, and neither takes formats or a
    // folder.
    if (!options.daily && (given("--formats") || given("--output"))) {
      return "--formats 和 --output 只能与 --daily 一起使用";
    }
  }
  // The table already limits `--offline` to export, so these checks concern that command alone.
  if (options.offline && options.full) return "--offline 不发送请求，不能与 --full 一起使用";
  if (options.offline && given("--sources")) {
    return "--offline 不发送请求，不能与 --sources 一起使用";
  }
  if (options.offline && (options.remember || options.no_qr)) {
    return "--offline 不登录，不能与 --remember 或 --no-qr 一起使用";
  }
  if (options.offline && given("--patience")) {
    return "--offline 不发送请求，不能与 --patience 一起使用";
  }
  // `--formats site` leaves the format list empty and still passes, since the site counts as
  // something to write.
  if (!options.site && options.formats.empty()) return "--formats 至少要有一种格式";
  return {};
}

}  // namespace

// The result holds either options and an empty message, or no options and the reason.
ParseResult parse_arguments(const std::vector<std::string>& args) {
  Options options;
  // Looked for anywhere and before any other check, so `status --bogus --help` shows the help
  // instead of an error. Help also wins over `--version`.
  if (std::find(args.begin(), args.end(), "--help") != args.end() ||
      std::find(args.begin(), args.end(), "-h") != args.end()) {
    options.help = true;
    return {options, {}};
  }
  if (std::find(args.begin(), args.end(), "--version") != args.end()) {
    options.version = true;
    return {options, {}};
  }
  // Must come before the command is read, as front() needs at least one argument.
  if (args.empty()) {
    return {std::nullopt, "缺少命令：export、status、forget、schedule 或 reparse"};
  }
  if (args.front() == "status") {
    options.command = Command::status;
  } else if (args.front() == "forget") {
    options.command = Command::forget;
  } else if (args.front() == "schedule") {
    options.command = Command::schedule;
  } else if (args.front() == "reparse") {
    // `export` has no branch that sets a command: it relies on being the one a new Options starts
    // with.
    options.command = Command::reparse;
  } else if (args.front() != "export") {
    return {std::nullopt, "未知的命令: \"" + args.front() + "\""};
  }

  // Holds the table's own names, not views of `arg`, which is a new string on each turn of the
  // loop.
  std::vector<std::string_view> seen;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> value;
    // Splits at the first '=', so `--output=a=b` gives the value "a=b". The value is copied out
    // before `arg` is cut down to the name.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    const OptionSpec* spec = spec_of(arg);
    const bool allowed = spec != nullptr && (spec->commands & bit_of(options.command)) != 0;
    // An option of another command is reported just like an unknown one, quoted as typed with its
    // value.
    if (!allowed) return {std::nullopt, "未知的参数: \"" + args[i] + "\""};
    if (std::find(seen.begin(), seen.end(), spec->name) != seen.end()) {
      return {std::nullopt, arg + " 只能给一次"};
    }
    seen.push_back(spec->name);
    // `--full=` is refused as well, because an empty value after '=' still counts as given.
    if (!spec->takes_value && value) return {std::nullopt, arg + " 不带值"};
    if (spec->takes_value && !value) {
      if (i + 1 >= args.size()) return {std::nullopt, arg + " 需要一个值"};
      // Moves `i` past the value so that it isn't read as an option next. The argument is taken as
      // it stands, even if it begins with dashes.
      value = args[++i];
    }
    std::string error;
    if (!take(spec->name, value.value_or(std::string{}), options, error)) {
      return {std::nullopt, error};
    }
  }
  // Checked after the loop, so the order in which options were typed makes no difference.
  if (std::string error = conflicts(options, seen); !error.empty()) return {std::nullopt, error};
  return {options, {}};
}

// The text starts right after the opening parenthesis, so no blank line is printed first. A
// closing parenthesis directly followed by a double quote would end the literal early, so the help
// can't contain that pair.
std::string usage_text() {
  return R"(用法: loomhaven-cli export [--output 目录] [--formats json,xlsx,md,html,site] [--full]
                            [--sources feed,posts,guestbook] [--patience 分钟]
                            [--account QQ号] [--remember] [--no-qr] [--notify] [--offline]
       loomhaven-cli status [--output 目录]
       loomhaven-cli forget --account QQ号 [--output 目录]
       loomhaven-cli schedule --account QQ号 --daily HH:MM [--output 目录] [--formats 列表]
       loomhaven-cli schedule --account QQ号 --off
       loomhaven-cli schedule --list
       loomhaven-cli reparse [--output 目录] [--account QQ号]
       loomhaven-cli --help | --version

无需桌面，在终端里导出你自己的空间历史：
  1. 获取登录二维码，画在终端里（同时保存为当前目录下的 qr.png），请用手机QQ扫码；
     每 2 秒查询一次二维码状态，状态文字输出到标准错误。
  2. 登录后读取昵称，建立输出目录，然后与桌面版相同的节奏逐页获取空间消息；
     标准错误上有一行原地刷新的进度：第几页/共几页、已获取条数、已用时间、预计剩余时间。
     每一页都先存入账号目录里的存档（archive.sqlite），再请求下一页。
  3. 整理（去重、排序、分类、排行）存档里的全部消息后，把每个列表按所选格式写入输出目录，
     文件与桌面版相同：{QQ号}_{列表名}_data.{json|xlsx|md|html}（HTML 只针对消息列表，
     图片保存在 images 目录，进度行显示已保存几张/共几张与预计剩余时间）；
     最后在标准输出打印摘要：各列表条数、最早的说说、交互最多的十个人。
     账号目录只有你自己能读写（目录 0700，文件 0600）；属于其他用户的目录会被拒绝。

存档：
  每一页服务器返回的原始内容都按原样保存在账号目录的 raw 中（WARC 格式，不含登录信息），
  以便新版本用 reparse 重新读取。
  再次运行 export 时，上次中途停止（拒绝、Ctrl-C、断电……）的获取会从检查点继续，
  不再探测消息数量；存档已完整时只获取新消息。服务繁忙时等待后重试
  （先等 1 分钟，每次加倍，最多 16 分钟），超过耐心时长才停止。

命令:
  export                登录、获取（续传或更新）并写出文件
  status                列出基础目录下每个存档：账号、昵称、各列表条数、最新与最早的时间、
                        上次运行及其结果、尚未获取的范围
  forget                忘记系统钥匙串中为该账号保存的登录
  schedule              用 systemd 用户定时器每天自动更新该账号（--daily HH:MM），
                        取消（--off），或列出已安排的自动更新及下次运行时间（--list）
  reparse               不联网，用存档保存的原始内容（账号目录的 raw 中）重新解析消息：
                        新版本能读出更多内容时补上；获取的进度与检查点不变
                        （基础目录下只有一个存档时用它，否则用 --account 选择）

选项:
  --output 目录         用这个目录代替默认的基础目录（账号目录仍建在其中）；
                        默认与桌面版相同（Linux 为当前目录，Windows 为 results，
                        macOS 为 ~/Documents/QzoneExport）。
  --formats 列表        要写的格式，逗号分隔：json,xlsx,md,html 以及 site（整个账号的
                        离线网站，写在账号目录的 site 中）；默认 json,xlsx,md,html
  --full                重新获取整个空间（存档保留），以及全部说说和留言板
  --sources 列表        获取哪些来源，逗号分隔：feed（空间动态）、posts（全部说说，
                        含长文全文、全部图片与评论）、guestbook（留言板）；默认三者都获取。
                        全部说说与留言板以服务端的总数为准，少给时视为服务繁忙，
                        下次从检查点继续
  --patience 分钟       服务繁忙时最多等待多久，默认 60；0 表示第一次被拒绝就停止
  --offline             不登录、不发送任何请求，只用基础目录下的存档写出文件
                        （基础目录下只有一个存档时用它）
  --account QQ号        使用系统钥匙串中为该账号保存的登录（不显示二维码）；没有保存的
                        登录时照常扫码，扫码登录的必须是这个账号；与 --offline 一起使用时
                        选择基础目录下哪一个存档
  --remember            把本次登录保存在系统钥匙串中，以后的 export --account 无需扫码
  --no-qr               从不显示二维码（无人值守时）：没有可用的保存登录就以 4 退出
  --notify              结束时发送桌面通知
  -h, --help            显示本说明
  --version             显示版本号

退出状态:
  0  成功
  1  其他失败（附带原因），包括输出目录无法创建；按 Ctrl-C 会立刻停止获取、照样写出
     已获取的内容，并以 1 退出（同时遇到拒绝也是 1）；再按一次 Ctrl-C 跳过剩余的图片下载
  2  参数错误（并打印本说明）
  3  服务拒绝请求过于频繁而停止了获取（已获取的列表仍然写出，下次从检查点继续）
  4  需要扫码登录：保存的登录已过期或没有保存的登录而不能显示二维码（未发送任何获取请求），
     或登录在获取途中过期（已获取的列表仍然写出，下次从检查点继续）
)";
}

// Ends with a newline, as the help text does, so it can be printed as it is.
std::string version_text() { return "loomhaven-cli " + std::string{build::version} + "\n"; }

}  // namespace loomhaven::cli
