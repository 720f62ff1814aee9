/*
 * Opens archive files in many conditions and checks what opening does to them: new, half made, of
 * an older format, not an archive, damaged, linked, owned by another user, or in use. Helpers
 * build a file through Archive and then alter it through plain SQLite or by rewriting its bytes,
 * always with the earlier connection closed first. The refusal cases sit in tables, and one
 * routine runs each of them for writing and for reading, comparing the file's bytes and the
 * folder's names before and after. The last tests cover readers beside a writer, values out of
 * range and the lock between processes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "archive/archive_schema.h"
#include "archive/archive_search.h"
#include "archive/sqlite_db.h"
#include "archive_fixtures.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;
using testing::ArchiveAt;
using testing::file_bytes;
using testing::TempDir;
using testing::write_bytes;

// Keeps only the permission bits, without the file type. If stat fails, the zeroed struct makes
// the result 0 and the failure is recorded with the path.
unsigned mode_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// Looks at direct children only. A set makes two listings comparable whatever order the directory
// gives.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Runs SQL on a file through SQLite alone, as another program would.
void with_raw_sqlite(const fs::path& file, const std::function<void(sqlite::Database&)>& work) {
  // The create flag lets a test make a file that is not there yet. The connection lives only for
  // this call, so it is gone before Archive opens the same file.
  sqlite::Database db(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  work(db);
}

std::int64_t pragma(const fs::path& file, const std::string& name) {
  std::int64_t value = 0;
  with_raw_sqlite(file, [&](sqlite::Database& db) {
    auto statement = db.prepare("PRAGMA " + name);
    statement.step();
    value = statement.int64(0);
  });
  return value;
}

// An archive with a few pages of messages, closed again.
fs::path filled_archive(const fs::path& folder) {
  const fs::path file = Archive::file_in(folder);
  Archive archive(file);
  const auto run = archive.begin_run(HarvestMode::first, DateTime{2024, 5, 20, 12, 0, 0});
  const auto walk = archive.start_walk(WalkKind::full, run).id;
  // Pages start at 0, 100, 200, 300 and 400, so the file holds 500 messages and the walk's next
  // offset is 500. The walk is never finished and stays open.
  for (int page = 0; page < 5; ++page) {
    // The page refers to the items by pointer, so they must live until commit_page returns.
    const auto items = testing::numbered_items(page * 100, 100);
    archive.commit_page(PageToCommit{walk, run, page * 100, page * 100 + 100, &items});
  }
  return file;
}

TEST(ArchiveOpen, CreatesAPrivateFolderAndFilesMarkedAsOurs) {
  TempDir dir;
  const fs::path folder = dir.path() / "base" / "12345";
  const fs::path file = Archive::file_in(folder);
  {
    // The modes are checked while the archive is open because the -wal file normally goes away
    // when the last connection closes. The block then closes the archive before plain SQLite looks
    // at it.
    Archive archive(file);
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(dir.path() / "base"), 0700u);
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(mode_of(file.string() + ".lock"), 0600u);
    EXPECT_EQ(mode_of(file.string() + "-wal"), 0600u);
    EXPECT_EQ(archive.message_count(), 0);
  }
  EXPECT_EQ(pragma(file, "application_id"), archive_schema::application_id);
  EXPECT_EQ(pragma(file, "user_version"), archive_schema::current_version());
  std::string journal;
  // WAL mode is stored in the file itself, so a plain connection sees it too. The answer is text,
  // which the integer helper above cannot return.
  with_raw_sqlite(file, [&journal](sqlite::Database& db) {
    auto statement = db.prepare("PRAGMA journal_mode");
    statement.step();
    journal = statement.text(0);
  });
  EXPECT_EQ(journal, "wal");
}

TEST(ArchiveOpen, KeepsEverythingAcrossReopening) {
  TempDir dir;
  const fs::path file = filled_archive(dir.path());
  Archive archive(file);
  EXPECT_EQ(archive.message_count(), 500);
  // A walk's position and page count must survive as well as the messages, since a resume starts
  // from next_offset.
  ASSERT_EQ(archive.walks().size(), 1u);
  EXPECT_EQ(archive.walks()[0].next_offset, 500);
  EXPECT_EQ(archive.walks()[0].pages, 5);
}

TEST(ArchiveOpen, BringsAnUnfinishedNewArchiveUpToDate) {
  // Marked as ours, but the process died before the first step: no tables yet.
  TempDir dir;
  const fs::path file = Archive::file_in(dir.path());
  // SQLite gives a new file user_version 0, so with only the id set the file is known as an
  // archive at which no step has been run.
  with_raw_sqlite(file, [](sqlite::Database& db) {
    db.execute("PRAGMA application_id = " + std::to_string(archive_schema::application_id));
  });
  Archive archive(file);
  EXPECT_EQ(archive.message_count(), 0);
  EXPECT_EQ(pragma(file, "user_version"), archive_schema::current_version());
}

TEST(ArchiveOpen, BringsAnArchiveOfTheFirstVersionUpToDateKeepingItsWalks) {
  TempDir dir;
  const fs::path file = Archive::file_in(dir.path());
  // As the first version left it: its tables, one run and one walk part way.
  with_raw_sqlite(file, [](sqlite::Database& db) {
    db.execute("PRAGMA application_id = " + std::to_string(archive_schema::application_id));
    // Runs the first migration alone and then sets version 1 by hand, so the steps after it are
    // still to be applied when Archive opens the file.
    db.execute(archive_schema::migrations()[0]);
    db.execute("PRAGMA user_version = 1");
    db.execute("INSERT INTO runs (kind, started_at) VALUES ('first', 0)");
    // The walk belongs to run 1, the row inserted just above, and stands at offset 300. Both must
    // come through the later steps unchanged.
    db.execute(
        "INSERT INTO walks (kind, state, started_run, next_offset) VALUES "
        "('full', 'open', 1, 300)");
  });
  Archive archive(file);
  EXPECT_EQ(pragma(file, "user_version"), archive_schema::current_version());
  ASSERT_EQ(archive.open_walks().size(), 1u);
  EXPECT_EQ(archive.open_walks()[0].next_offset, 300);
  // A walk from the first version has no feed size, which reads as absent and not as zero. Setting
  // it afterwards shows that the updated table can hold one.
  EXPECT_FALSE(archive.open_walks()[0].feed_size);
  archive.set_feed_size(archive.open_walks()[0].id, 1234);
  EXPECT_EQ(archive.open_walks()[0].feed_size, 1234);
}

// One file that opening must turn down, with the fault and a piece of the message expected. The
// file is made anew for each way of opening, so the reading case never sees what the writing case
// left.
struct Refusal {
  const char* name;
  // Makes the file to open in an empty folder and returns its path.
  std::function<fs::path(const fs::path&)> make;
  ArchiveFault fault;
  const char* words;  // part of the message the user reads
};

const Refusal refusals[] = {
    {"a text file",
     [](const fs::path& folder) {
       write_bytes(Archive::file_in(folder), "这不是数据库\n");
       return Archive::file_in(folder);
     },
     ArchiveFault::not_sqlite, "不是 SQLite 数据库"},
    {"a picture",
     [](const fs::path& folder) {
       // 208 bytes in all, more than SQLite's 100-byte header, so the file is refused for its
       // content and not for being short.
       write_bytes(Archive::file_in(folder),
                   std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'x'));
       return Archive::file_in(folder);
     },
     ArchiveFault::not_sqlite, "不是 SQLite 数据库"},
    {"a cut header",
     [](const fs::path& folder) {
       // The length 16 keeps the NUL that ends SQLite's magic string. The file starts as a
       // database should and then stops inside the header.
       write_bytes(Archive::file_in(folder), std::string("SQLite format 3\0", 16));
       return Archive::file_in(folder);
     },
     ArchiveFault::not_sqlite, "不是 SQLite 数据库"},
    {"another program's database",
     [](const fs::path& folder) {
       // A sound SQLite database that lacks our application id. It must be told apart from a file
       // that is no database at all.
       with_raw_sqlite(Archive::file_in(folder), [](sqlite::Database& db) {
         db.execute("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('x')");
       });
       return Archive::file_in(folder);
     },
     ArchiveFault::foreign, "不是本程序的存档"},
    {"another program's database in WAL mode",
     [](const fs::path& folder) {
       // The WAL mark stays in the header, so merely reading this file can make SQLite create its
       // side files; expect_refused allows for them.
       with_raw_sqlite(Archive::file_in(folder), [](sqlite::Database& db) {
         db.execute("PRAGMA journal_mode = WAL; CREATE TABLE notes (body TEXT)");
       });
       return Archive::file_in(folder);
     },
     ArchiveFault::foreign, "不是本程序的存档"},
    {"an archive of a newer build",
     [](const fs::path& folder) {
       const fs::path file = filled_archive(folder);
       with_raw_sqlite(file, [](sqlite::Database& db) {
         // One above the current version is the nearest version this build cannot know. Everything
         // else in the file is a normal archive.
         db.execute("PRAGMA user_version = " +
                    std::to_string(archive_schema::current_version() + 1));
       });
       return file;
     },
     ArchiveFault::newer_schema, "更新版本"},
    {"a damaged archive",
     [](const fs::path& folder) {
       const fs::path file = filled_archive(folder);
       std::string bytes = file_bytes(file);
       // Past the first page (the header and schema stay readable), every page garbage.
       for (std::size_t i = 4096; i < bytes.size(); ++i) {
         bytes[i] = static_cast<char>(i * 7 + 3);
       }
       write_bytes(file, bytes);
       return file;
     },
     ArchiveFault::damaged, "已损坏"},
};

// An archive whose format version no build ever wrote.
Refusal negative_version(const char* name, int version) {
  // A negative version is also lower than the current one, so a check for newer versions alone
  // would take the file for an old archive. The lambda copies the version because it runs long
  // after this function has returned; the name is kept as a pointer and must outlive the table.
  return {name,
          [version](const fs::path& folder) {
            const fs::path file = filled_archive(folder);
            with_raw_sqlite(file, [version](sqlite::Database& db) {
              db.execute("PRAGMA user_version = " + std::to_string(version));
            });
            return file;
          },
          ArchiveFault::damaged, "存档已损坏"};
}

const Refusal hostile[] = {
    negative_version("format version -1", -1),
    negative_version("format version -2", -2),
    negative_version("format version -100000", -100000),
    {"a link to an archive elsewhere",
     [](const fs::path& folder) {
       // The target is a sound archive, so the link itself is the only ground for refusal. Reading
       // the bytes follows the link, which means the before and after comparison covers the
       // target.
       const fs::path elsewhere = filled_archive(folder / "elsewhere");
       fs::create_symlink(elsewhere, Archive::file_in(folder));
       return Archive::file_in(folder);
     },
     ArchiveFault::cannot_open, "是一个链接"},
};

// Opened for writing and for reading alike: refused with the user's words, and nothing
// beside it changed (reading makes no lock file either).
void expect_refused(const Refusal& r, bool reading) {
  // All cases fail on the same lines, so the trace is what tells which file and which way of
  // opening it was.
  SCOPED_TRACE(std::string(r.name) + (reading ? ", reading" : ", writing"));
  TempDir dir;
  const fs::path file = r.make(dir.path());
  // Both records are taken after the file is made and before it is opened, so any difference comes
  // from the opening.
  const std::string before = file_bytes(file);
  auto names_before = names_in(dir.path());
  try {
    if (reading) {
      Archive archive = Archive::for_reading(file);
    } else {
      Archive archive(file);
    }
    // Reached only when the constructor did not throw. The failure is not fatal, so the checks for
    // changes still run.
    ADD_FAILURE() << "opened";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.fault(), r.fault) << e.what();
    EXPECT_NE(std::string(e.what()).find(r.words), std::string::npos) << e.what();
    // The message must also name the file, so the user knows which one was refused.
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos);
  }
  EXPECT_EQ(file_bytes(file), before);
  // No journal, WAL or shared-memory file appeared beside it; only our lock file when
  // writing, and SQLite's own shared-memory files when reading an archive in WAL mode.
  if (!reading) names_before.insert(fs::path(file.string() + ".lock").filename().string());
  auto names_after = names_in(dir.path());
  if (reading) {
    // Only names that are new are dropped. A side file that was there before and has vanished
    // still makes the sets differ.
    std::erase_if(names_after, [&](const std::string& name) {
      return !names_before.contains(name) && (name.ends_with("-wal") || name.ends_with("-shm"));
    });
  }
  EXPECT_EQ(names_after, names_before);
}

TEST(ArchiveOpen, RefusesWhatIsNotAnArchiveOfOursAndLeavesItUntouched) {
  for (const bool reading : {false, true}) {
    for (const Refusal& r : refusals) expect_refused(r, reading);
    for (const Refusal& r : hostile) expect_refused(r, reading);
  }
}

TEST(ArchiveOpen, ReadingChangesNothingAndMayLookWhileAnotherWrites) {
  TempDir dir;
  // An empty file stays empty: opening it to write would make it an archive.
  const fs::path empty = Archive::file_in(dir.path() / "empty");
  fs::create_directories(empty.parent_path());
  write_bytes(empty, "");
  try {
    Archive archive = Archive::for_reading(empty);
    ADD_FAILURE() << "an empty file was read";
  } catch (const ArchiveError& e) {
    // An empty file has a fault of its own, apart from not_sqlite, although it has no SQLite
    // header either.
    EXPECT_EQ(e.fault(), ArchiveFault::empty) << e.what();
    EXPECT_NE(std::string(e.what()).find("存档为空"), std::string::npos) << e.what();
  }
  EXPECT_EQ(fs::file_size(empty), 0u);

  // An archive of an older format is not brought up to date by a reader.
  const fs::path older = filled_archive(dir.path() / "older");
  // Only the version number is lowered; the tables stay as this build made them. The number alone
  // must make the reader stop.
  with_raw_sqlite(older, [](sqlite::Database& db) { db.execute("PRAGMA user_version = 2"); });
  const std::string before = file_bytes(older);
  try {
    Archive archive = Archive::for_reading(older);
    ADD_FAILURE() << "an older archive was read";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.fault(), ArchiveFault::outdated) << e.what();
    EXPECT_NE(std::string(e.what()).find("需要更新存档格式，打开一次即可"), std::string::npos);
  }
  EXPECT_EQ(file_bytes(older), before);
  EXPECT_EQ(pragma(older, "user_version"), 2);

  // A reader looks while the harvest holds the archive, and sees its pages.
  const fs::path file = filled_archive(dir.path() / "busy");
  Archive writer(file);
  writer.set_account("12345", "小明");
  // The writer is still open here, so the reader has to get past its lock and see the nickname
  // just written.
  Archive reader = Archive::for_reading(file);
  EXPECT_EQ(reader.message_count(), 500);
  EXPECT_EQ(reader.account()->nickname, "小明");
  // A reader refuses to write by throwing, so a mistaken call does not pass in silence.
  EXPECT_THROW(reader.set_account("12345", "别人"), ArchiveError);
}

TEST(ArchiveOpen, AnAccountFolderOfAnotherUserIsNeitherReadNorWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
  TempDir dir;
  const fs::path file = filled_archive(dir.path() / "12345");
  // With mode 0777 the permission bits forbid nobody, so the owner is the only thing left to
  // refuse on.
  ASSERT_EQ(::chmod(file.parent_path().c_str(), 0777), 0);
  ASSERT_EQ(::chown(file.parent_path().c_str(), 65534, 65534), 0);
  const std::string before = file_bytes(file);
  for (const bool reading : {false, true}) {
    try {
      if (reading) {
        Archive archive = Archive::for_reading(file);
      } else {
        Archive archive(file);
      }
      ADD_FAILURE() << (reading ? "read" : "written");
    } catch (const ArchiveError& e) {
      EXPECT_NE(std::string(e.what()).find("目录属于其他用户"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(file_bytes(file), before);
  // Opening makes its own folders 0700, but a refused folder must keep the mode it had.
  EXPECT_EQ(mode_of(file.parent_path()), 0777u);
}

TEST(ArchiveOpen, ValuesOutOfAnyRangeAreReadAsNothing) {
  TempDir dir;
  const fs::path file = filled_archive(dir.path());
  with_raw_sqlite(file, [](sqlite::Database& db) {
    // The value fits in 64 bits, yet as microseconds it lies about 285,000 years from the epoch.
    // The next statement does the same in the other direction.
    db.execute("UPDATE messages SET time_us = 9000000000000000000 WHERE content = '第0条'");
    db.execute("UPDATE messages SET time_us = -9000000000000000000 WHERE content = '第1条'");
    // An index entry with a row id near 2^35: a search's set of matches must not grow
    // to it.
    db.execute(
        "INSERT INTO message_search (rowid, content, comment) VALUES (34359738368, '第2条', '')");
  });
  Archive archive = Archive::for_reading(file);
  SessionState state;
  archive.load_into(state, testing::test_endpoints());
  // A time that cannot be used costs the message only its time: all 500 are still loaded.
  ASSERT_EQ(state.all_messages.size(), 500u);
  EXPECT_FALSE(state.all_messages[0]->time);
  EXPECT_FALSE(state.all_messages[1]->time);
  // The neighbour keeps its time: item 2 is two days before 20 May 2024, at 08:00.
  EXPECT_EQ(state.all_messages[2]->time, DateTime::make(2024, 5, 18, 8, 0));
  const MatchSet found = search_index(archive, "第2条");
  // The two matches are the real message and the planted index entry. Texts such as 第20条 or 第12条
  // do not contain 第2条.
  EXPECT_EQ(found.size(), 2u);
  EXPECT_TRUE(found.contains(34359738368));
}

// Another program opening the archive: 0 opened, 10 refused as in use, 11 refused else.
int open_in_another_process(const fs::path& file) {
  // A real second process is needed, because a second connection in this one is allowed. The child
  // replaces itself with the helper program at once; 127 means that it could not be started and is
  // none of the helper's own codes.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(LOOMHAVEN_ARCHIVE_CHILD, LOOMHAVEN_ARCHIVE_CHILD, "open", file.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code. It gives -1, which matches no expected result.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ArchiveOpen, OneProcessAtATime) {
  TempDir dir;
  const fs::path file = filled_archive(dir.path());
  {
    Archive holder(file);
    // Taken while the holder is open, so the comparison shows that the refused process wrote
    // nothing to the main file.
    const std::string before = file_bytes(file);
    EXPECT_EQ(open_in_another_process(file), 10);
    EXPECT_EQ(file_bytes(file), before);
    // Inside this process a second connection is fine, and sees the first one's writes.
    Archive second(file);
    holder.set_account("12345", "小明");
    EXPECT_EQ(second.account()->nickname, "小明");
  }
  // Both connections went with the block, so the lock must be free again and the same helper now
  // succeeds.
  EXPECT_EQ(open_in_another_process(file), 0);
}

}  // namespace
}  // namespace loomhaven
