#include <gtest/gtest.h>

#include "cli/cli_args.h"

namespace loomhaven::cli {
namespace {

using Args = std::vector<std::string>;

TEST(CliArguments, AcceptsTheExportCommandAndItsOptions) {
  const auto defaults = parse_arguments({"export"});
  ASSERT_TRUE(defaults.options);
  EXPECT_FALSE(defaults.options->output);
  EXPECT_EQ(defaults.options->formats,
            (std::vector<ExportFormat>{ExportFormat::json, ExportFormat::excel,
                                       ExportFormat::markdown, ExportFormat::html}));

  const auto full = parse_arguments({"export", "--output", "/tmp/out", "--formats", "md,json,md"});
  ASSERT_TRUE(full.options);
  EXPECT_EQ(full.options->output, "/tmp/out");
  EXPECT_EQ(full.options->formats,
            (std::vector<ExportFormat>{ExportFormat::markdown, ExportFormat::json}));

  const auto joined = parse_arguments({"export", "--formats=html", "--output=x"});
  ASSERT_TRUE(joined.options);
  EXPECT_EQ(joined.options->formats, std::vector<ExportFormat>{ExportFormat::html});
  EXPECT_EQ(joined.options->output, "x");

  EXPECT_EQ(defaults.options->command, Command::export_lists);
  EXPECT_FALSE(defaults.options->site);
  EXPECT_FALSE(defaults.options->full);
  EXPECT_FALSE(defaults.options->offline);
  EXPECT_EQ(defaults.options->patience, std::chrono::minutes(60));

  const auto archive =
      parse_arguments({"export", "--full", "--patience", "0", "--formats=site,md"});
  ASSERT_TRUE(archive.options) << archive.error;
  EXPECT_TRUE(archive.options->full);
  EXPECT_EQ(archive.options->patience, std::chrono::minutes(0));
  EXPECT_TRUE(archive.options->site);
  EXPECT_EQ(archive.options->formats, std::vector<ExportFormat>{ExportFormat::markdown});

  const auto offline = parse_arguments({"export", "--offline", "--account=123456789"});
  ASSERT_TRUE(offline.options) << offline.error;
  EXPECT_TRUE(offline.options->offline);
  EXPECT_EQ(offline.options->account, "123456789");

  const auto status = parse_arguments({"status", "--output", "/tmp/out"});
  ASSERT_TRUE(status.options) << status.error;
  EXPECT_EQ(status.options->command, Command::status);
  EXPECT_EQ(status.options->output, "/tmp/out");

  for (const Args& help : {Args{"--help"}, Args{"export", "-h"}, Args{"nonsense", "--help"}}) {
    const auto parsed = parse_arguments(help);
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->help);
  }

  // Asking for the version needs no command; asking for help as well gets the help.
  for (const Args& version : {Args{"--version"}, Args{"export", "--version"}}) {
    const auto parsed = parse_arguments(version);
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->version);
    EXPECT_FALSE(parsed.options->help);
  }
  const auto both = parse_arguments({"--version", "--help"});
  ASSERT_TRUE(both.options);
  EXPECT_TRUE(both.options->help);
}

TEST(CliArguments, RefusesBadArgumentsWithAReason) {
  const Args bad[] = {
      {},
      {"import"},
      {"export", "--output"},
      {"export", "--output", ""},
      {"export", "--formats", "json,pdf"},
      {"export", "--formats", ""},
      {"export", "--formats", "json,"},
      {"export", "--verbose"},
      {"export", "--output", "a", "--output", "b"},
      {"export", "stray"},
      {"export", "--full=yes"},
      {"export", "--full", "--full"},
      {"export", "--patience", "-1"},
      {"export", "--patience", "1.5"},
      {"export", "--patience", "99999999"},
      {"export", "--account", "123"},
      {"export", "--offline", "--account", "../123"},
      {"export", "--offline", "--full"},
      {"export", "--offline", "--patience", "5"},
      {"status", "--formats", "json"},
      {"status", "--offline"},
  };
  for (const Args& args : bad) {
    const auto parsed = parse_arguments(args);
    EXPECT_FALSE(parsed.options) << ::testing::PrintToString(args);
    EXPECT_FALSE(parsed.error.empty()) << ::testing::PrintToString(args);
  }
}

TEST(CliArguments, UsageNamesEveryOptionAndExitStatus) {
  const std::string usage = usage_text();
  for (const char* part :
       {"export", "status", "--output", "--formats", "site", "--full", "--patience", "--offline",
        "--account", "--help", "--version", "Ctrl-C", "qr.png"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  for (const char* status : {"  0  ", "  1  ", "  2  ", "  3  ", "  4  "}) {
    EXPECT_NE(usage.find(status), std::string::npos) << status;
  }
}

}  // namespace
}  // namespace loomhaven::cli
