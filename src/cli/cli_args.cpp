#include "cli/cli_args.h"

#include <algorithm>

#include "loomhaven/build_settings.h"

namespace loomhaven::cli {

namespace {

// "json,md" -> {json, md}; repeats are kept once, in the order first named.
std::optional<std::vector<ExportFormat>> parse_formats(std::string_view list, std::string& error) {
  std::vector<ExportFormat> formats;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view name = list.substr(start, comma - start);
    const auto format = format_named(name);
    if (!format) {
      error = "未知的导出格式: \"" + std::string{name} + "\"（可选 json,xlsx,md,html）";
      return std::nullopt;
    }
    if (std::find(formats.begin(), formats.end(), *format) == formats.end()) {
      formats.push_back(*format);
    }
    start = comma + 1;
  }
  return formats;
}

}  // namespace

ParseResult parse_arguments(const std::vector<std::string>& args) {
  Options options;
  if (std::find(args.begin(), args.end(), "--help") != args.end() ||
      std::find(args.begin(), args.end(), "-h") != args.end()) {
    options.help = true;
    return {options, {}};
  }
  if (std::find(args.begin(), args.end(), "--version") != args.end()) {
    options.version = true;
    return {options, {}};
  }
  if (args.empty()) return {std::nullopt, "缺少命令：export"};
  if (args.front() != "export") return {std::nullopt, "未知的命令: \"" + args.front() + "\""};

  bool formats_seen = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> value;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    if (arg != "--output" && arg != "--formats") {
      return {std::nullopt, "未知的参数: \"" + args[i] + "\""};
    }
    if (!value) {
      if (i + 1 >= args.size()) return {std::nullopt, arg + " 需要一个值"};
      value = args[++i];
    }
    if (arg == "--output") {
      if (options.output) return {std::nullopt, "--output 只能给一次"};
      if (value->empty()) return {std::nullopt, "--output 不能为空"};
      options.output = *value;
    } else {
      if (formats_seen) return {std::nullopt, "--formats 只能给一次"};
      formats_seen = true;
      std::string error;
      auto formats = parse_formats(*value, error);
      if (!formats) return {std::nullopt, error};
      options.formats = std::move(*formats);
    }
  }
  return {options, {}};
}

std::string usage_text() {
  return R"(用法: loomhaven-cli export [--output 目录] [--formats json,xlsx,md,html]
       loomhaven-cli --help | --version

无需桌面，在终端里导出你自己的空间历史：
  1. 获取登录二维码，画在终端里（同时保存为当前目录下的 qr.png），请用手机QQ扫码；
     每 2 秒查询一次二维码状态，状态文字输出到标准错误。
  2. 登录后读取昵称，建立输出目录，然后与桌面版相同的节奏逐页获取空间消息；
     标准错误上有一行原地刷新的进度：第几页/共几页、已获取条数、已用时间、预计剩余时间。
  3. 整理（去重、排序、分类、排行）后，把每个列表按所选格式写入输出目录，
     文件与桌面版相同：{QQ号}_{列表名}_data.{json|xlsx|md|html}（HTML 只针对消息列表，
     图片保存在 images 目录，进度行显示已保存几张/共几张与预计剩余时间）；
     最后在标准输出打印摘要：各列表条数、最早的说说、交互最多的十个人。
     账号目录只有你自己能读写（目录 0700，文件 0600）；属于其他用户的目录会被拒绝。

选项:
  --output 目录         用这个目录代替默认的基础目录（账号目录仍建在其中）；
                        默认与桌面版相同（Linux 为当前目录，Windows 为 results，
                        macOS 为 ~/Documents/QzoneExport）。
  --formats 列表        要写的格式，逗号分隔，默认全部：json,xlsx,md,html
  -h, --help            显示本说明
  --version             显示版本号

退出状态:
  0  成功
  1  其他失败（附带原因），包括输出目录无法创建；按 Ctrl-C 会立刻停止获取、照样写出
     已获取的内容，并以 1 退出（同时遇到拒绝也是 1）；再按一次 Ctrl-C 跳过剩余的图片下载
  2  参数错误（并打印本说明）
  3  服务拒绝请求过于频繁而停止了获取（已获取的列表仍然写出）
)";
}

std::string version_text() { return "loomhaven-cli " + std::string{build::version} + "\n"; }

}  // namespace loomhaven::cli
