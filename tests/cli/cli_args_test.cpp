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
       {"export", "--output", "--formats", "--help", "--version", "Ctrl-C", "qr.png"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  for (const char* status : {"  0  ", "  1  ", "  2  ", "  3  "}) {
    EXPECT_NE(usage.find(status), std::string::npos) << status;
  }
}

}  // namespace
}  // namespace loomhaven::cli
