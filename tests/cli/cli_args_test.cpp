/*
 * Checks how a command line becomes options, by calling parse_arguments on argument lists and
 * reading the result; no command is carried out. A result holds either options or, when refused,
 * an error text that must not be empty. The accepting tests assert that options is set before they
 * look inside, since reading an empty optional is undefined, and many of them print the error if
 * it is not. The last test looks only at the usage text.
 */
#include <gtest/gtest.h>

#include "cli/cli_args.h"

namespace loomhaven::cli {
namespace {

using Args = std::vector<std::string>;

// Each group parses a command line of its own, so no option set in one carries over to the next.
TEST(CliArguments, AcceptsTheExportCommandAndItsOptions) {
  const auto defaults = parse_arguments({"export"});
  ASSERT_TRUE(defaults.options);
  // With no --output the field stays empty rather than holding a default path, so the caller can
  // tell that none was given.
  EXPECT_FALSE(defaults.options->output);
  // Vectors compare in order, so this fixes the sequence of the default formats as well as their
  // choice.
  EXPECT_EQ(defaults.options->formats,
            (std::vector<ExportFormat>{ExportFormat::json, ExportFormat::excel,
                                       ExportFormat::markdown, ExportFormat::html}));

  const auto full = parse_arguments({"export", "--output", "/tmp/out", "--formats", "md,json,md"});
  ASSERT_TRUE(full.options);
  EXPECT_EQ(full.options->output, "/tmp/out");
  // "md,json,md" gives markdown, then json: the order typed is kept and a repeated name counts
  // once, at its first place.
  EXPECT_EQ(full.options->formats,
            (std::vector<ExportFormat>{ExportFormat::markdown, ExportFormat::json}));

  // The joined form --name=value must give the same as the name and value in two arguments.
  const auto joined = parse_arguments({"export", "--formats=html", "--output=x"});
  ASSERT_TRUE(joined.options);
  EXPECT_EQ(joined.options->formats, std::vector<ExportFormat>{ExportFormat::html});
  EXPECT_EQ(joined.options->output, "x");

  EXPECT_EQ(defaults.options->command, Command::export_lists);
  EXPECT_FALSE(defaults.options->site);
  EXPECT_FALSE(defaults.options->full);
  EXPECT_FALSE(defaults.options->offline);
  EXPECT_EQ(defaults.options->patience, std::chrono::minutes(60));
  EXPECT_TRUE(defaults.options->feed);
  EXPECT_EQ(
      defaults.options->sources,
      (std::vector<sources::SourceKey>{sources::SourceKey::posts, sources::SourceKey::guestbook}));
  // "feed" is named among the sources but lands in a flag of its own, so this list gives feed =
  // true and sources = {guestbook}, with the repeat dropped.
  const auto some = parse_arguments({"export", "--sources", "guestbook,feed,guestbook"});
  ASSERT_TRUE(some.options) << some.error;
  EXPECT_TRUE(some.options->feed);
  EXPECT_EQ(some.options->sources, std::vector<sources::SourceKey>{sources::SourceKey::guestbook});
  const auto no_feed = parse_arguments({"export", "--sources=posts"});
  ASSERT_TRUE(no_feed.options) << no_feed.error;
  // Naming any sources replaces the default set, so the feed is walked only if the list names it.
  EXPECT_FALSE(no_feed.options->feed);

  const auto archive =
      parse_arguments({"export", "--full", "--patience", "0", "--formats=site,md"});
  ASSERT_TRUE(archive.options) << archive.error;
  EXPECT_TRUE(archive.options->full);
  // Zero is a valid patience and must not be taken for "not given", which would yield the default
  // 60 minutes.
  EXPECT_EQ(archive.options->patience, std::chrono::minutes(0));
  EXPECT_TRUE(archive.options->site);
  // "site" sets its own flag and leaves no entry in formats, so "site,md" leaves markdown alone
  // here.
  EXPECT_EQ(archive.options->formats, std::vector<ExportFormat>{ExportFormat::markdown});

  const auto offline = parse_arguments({"export", "--offline", "--account=123456789"});
  ASSERT_TRUE(offline.options) << offline.error;
  EXPECT_TRUE(offline.options->offline);
  EXPECT_EQ(offline.options->account, "123456789");

  const auto status = parse_arguments({"status", "--output", "/tmp/out"});
  ASSERT_TRUE(status.options) << status.error;
  EXPECT_EQ(status.options->command, Command::status);
  EXPECT_EQ(status.options->output, "/tmp/out");

  const auto reparse = parse_arguments({"reparse", "--account", "123456789", "--output=/tmp/o"});
  ASSERT_TRUE(reparse.options) << reparse.error;
  EXPECT_EQ(reparse.options->command, Command::reparse);
  EXPECT_EQ(reparse.options->account, "123456789");
  EXPECT_EQ(reparse.options->output, "/tmp/o");

  // Help wins over everything else on the line, even a command that does not exist, so someone who
  // mistypes can still get the usage text.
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
  // Help is asked for last here and still has to be honoured, so the order of the two does not
  // decide.
  const auto both = parse_arguments({"--version", "--help"});
  ASSERT_TRUE(both.options);
  EXPECT_TRUE(both.options->help);
}

TEST(CliArguments, AcceptsTheKeptLoginAndScheduleOptions) {
  const auto kept = parse_arguments(
      {"export", "--account", "123456789", "--remember", "--no-qr", "--notify", "--formats=md"});
  ASSERT_TRUE(kept.options) << kept.error;
  EXPECT_EQ(kept.options->account, "123456789");
  EXPECT_TRUE(kept.options->remember);
  EXPECT_TRUE(kept.options->no_qr);
  EXPECT_TRUE(kept.options->notify);
  EXPECT_FALSE(kept.options->offline);
  // The list is kept as typed beside the parsed formats.
  EXPECT_EQ(kept.options->formats_text, "md");

  const auto forget = parse_arguments({"forget", "--account", "123456789", "--output", "/b"});
  ASSERT_TRUE(forget.options) << forget.error;
  EXPECT_EQ(forget.options->command, Command::forget);
  EXPECT_EQ(forget.options->output, "/b");

  const auto daily = parse_arguments(
      {"schedule", "--account", "123456789", "--daily", "23:05", "--formats", "json,site"});
  ASSERT_TRUE(daily.options) << daily.error;
  EXPECT_EQ(daily.options->command, Command::schedule);
  // The time is split into numbers, hour first: "23:05" gives {23, 5}, without the leading zero.
  EXPECT_EQ(daily.options->daily, (std::pair{23, 5}));
  // The typed text still holds "site", which the formats vector alone could not give back.
  EXPECT_EQ(daily.options->formats_text, "json,site");

  // Switching off needs the account but no time, while listing takes neither; the refusals below
  // hold the other side of both rules.
  const auto off = parse_arguments({"schedule", "--account=123456789", "--off"});
  ASSERT_TRUE(off.options) << off.error;
  EXPECT_TRUE(off.options->schedule_off);
  const auto list = parse_arguments({"schedule", "--list"});
  ASSERT_TRUE(list.options) << list.error;
  EXPECT_TRUE(list.options->schedule_list);
}

TEST(CliArguments, RefusesBadArgumentsWithAReason) {
  // The rows cover missing or unknown commands, missing or empty values, options given twice, and
  // options that do not go with the command or with each other. Some sit just past an accepted
  // form: a format may be repeated inside one list, but --output may not be given twice; "23:05"
  // passes, but "3:00" lacks a digit and "24:00" is past the last hour. When adding a row, keep it
  // to one fault, or a refusal may come from a rule other than the one meant.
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
      {"export", "--account", "../123"},
      {"export", "--offline", "--account", "../123"},
      {"export", "--offline", "--remember"},
      {"export", "--offline", "--no-qr"},
      {"export", "--daily", "03:00"},
      {"status", "--remember"},
      {"forget"},
      {"forget", "--account", "123456789", "--formats", "json"},
      {"schedule"},
      {"schedule", "--account", "123456789"},
      {"schedule", "--daily", "03:00"},
      {"schedule", "--account", "123456789", "--daily", "24:00"},
      {"schedule", "--account", "123456789", "--daily", "3:00"},
      {"schedule", "--account", "123456789", "--daily", "03:00", "--off"},
      {"schedule", "--account", "123456789", "--off", "--formats", "json"},
      {"schedule", "--list", "--account", "123456789"},
      {"schedule", "--list", "--off"},
      {"export", "--offline", "--full"},
      {"export", "--offline", "--patience", "5"},
      {"status", "--formats", "json"},
      {"status", "--offline"},
      {"reparse", "--full"},
      {"reparse", "--offline"},
      {"reparse", "--account", "../123"},
      {"export", "--sources", ""},
      {"export", "--sources", "feed,albums"},
      {"export", "--sources", "posts,"},
      {"export", "--offline", "--sources", "posts"},
      {"status", "--sources", "posts"},
  };
  // EXPECT rather than ASSERT lets the loop go on after a failure, and the printed arguments tell
  // which row it was.
  for (const Args& args : bad) {
    const auto parsed = parse_arguments(args);
    EXPECT_FALSE(parsed.options) << ::testing::PrintToString(args);
    EXPECT_FALSE(parsed.error.empty()) << ::testing::PrintToString(args);
  }
}

TEST(CliArguments, UsageNamesEveryOptionAndExitStatus) {
  const std::string usage = usage_text();
  // Only the presence of each word is checked, so the text can be reworded freely. A new option is
  // not covered until it is added to this list.
  for (const char* part :
       {"export", "status", "reparse", "--output", "--formats", "site", "--full", "--patience",
        "--offline", "--sources", "--account", "--help", "--version", "Ctrl-C", "qr.png"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  // The two spaces on either side make the digit match as a column of its own, not as part of a
  // longer number such as a default value.
  for (const char* status : {"  0  ", "  1  ", "  2  ", "  3  ", "  4  "}) {
    EXPECT_NE(usage.find(status), std::string::npos) << status;
  }
}

}  // namespace
}  // namespace loomhaven::cli
