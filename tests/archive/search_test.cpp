/*
 * Checks that a search gives exactly the messages whose folded text or comment holds the folded
 * search text, in the order of the list searched. Most tests commit pages to an archive and call
 * load_into, which fills the session's message list and a SearchableMessages together; prepare
 * then readies a list, and search filters it. Given an archive, search can answer longer texts
 * through the index; given nullptr, it scans the folded texts, and both ways must agree. Other
 * tests cover folding, bringing an older archive up to date, lists held in memory and finding
 * people.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "archive/archive_search.h"
#include "archive/message_search.h"
#include "archive/search_fold.h"
#include "archive/sqlite_db.h"
#include "archive_fixtures.h"

namespace loomhaven {
namespace {

using testing::ArchiveAt;
using testing::feed_item;
using testing::ItemSpec;
using testing::test_endpoints;

TEST(SearchFold, FoldsWidthAndCaseAndReplacesWhatIsNotUtf8) {
  const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
  // Full-width signs lie at a fixed distance from ASCII (Ａ is U+FF21, A is U+0041), but the wide
  // space, ￥ and ￡ lie outside that run and need their own rules. × sits among the Latin capitals
  // without being a letter and must stay. Each byte that is not valid UTF-8 becomes one U+FFFD, so
  // a surrogate written in three bytes gives three. The literal after \xFF is split because the
  // hex escape would otherwise take in the b, and the explicit length of 3 keeps the NUL.
  const std::pair<std::string, std::string> cases[] = {
      {"Hello WORLD", "hello world"},
      {"ＡＢＣｘｙｚ１２３！＂～", "abcxyz123!\"~"},
      {"一　二", "一 二"},
      {"￥１００，￡５", "¥100,£5"},
      {"ÀÉÖ×Þß", "àéö×þß"},
      {"ΑΒΓΩ", "αβγω"},
      {"ДЁЖ", "дёж"},
      {"中文。、「」😀", "中文。、「」😀"},
      {"\xE4\xB8", bad + bad},            // cut short
      {"\xED\xA0\x80", bad + bad + bad},  // a surrogate
      {"\xE0\x80\xAF", bad + bad + bad},  // an overlong slash
      {"a\xFF"
       "b",
       "a" + bad + "b"},
      {std::string("a\0B", 3), std::string("a\0b", 3)},
  };
  for (const auto& [text, folded] : cases) EXPECT_EQ(search_fold::fold(text), folded) << text;
  // Length counts characters, not bytes: 你好啊 takes nine bytes and gives 3. This matters because
  // the index answers texts of three characters or more.
  EXPECT_EQ(search_fold::length(search_fold::fold("ａｂ")), 2u);
  EXPECT_EQ(search_fold::length(search_fold::fold("你好啊")), 3u);
}

struct Row {
  const char* uin;
  const char* time;
  const char* content;
  // Null means the message has no comment, which is how the rows with three values are read.
  const char* comment = nullptr;
};

// Texts chosen so that each case below tells one rule apart from its neighbours.
const Row rows[] = {
    {"111", "2019年3月4日 12:00", "今天去北京天安门看升旗"},
    {"111", "2019年12月31日 23:59", "Hello World，新年快乐"},
    {"222", "2020年1月1日 00:00", "ＡＢＣ全角字母和１２３数字"},
    {"222", "2020年6月1日 08:00", "引号\"里面\"的字 和 a*b OR c NEAR(d e)"},
    {"333", "2021年2月2日 10:00", "说说正文", "评论里的北京烤鸭"},
    {"333", "2021年2月3日 10:00", "天气好"},
    {"111", "2022年8月8日 18:00", "50% off_sale 'quoted' back\\slash col:umn ^caret -minus"},
};

// Commits the rows as one page and loads them back, so that the searched messages have come
// through the archive. The index is filled by the commit, the texts for the scan by load_into.
struct Fixture {
  Fixture() {
    std::vector<FeedItem> page;
    for (const Row& row : rows) {
      ItemSpec spec;
      spec.uin = row.uin;
      spec.name = std::string("作者") + row.uin;
      spec.time_text = row.time;
      spec.content = row.content;
      if (row.comment != nullptr) spec.comment = row.comment;
      page.push_back(feed_item(spec));
    }
    a.commit(0, page);
    SessionState state;
    a.archive->load_into(state, test_endpoints(), &searchable);
    // The session state ends with the constructor; the copied shared pointers keep the messages
    // alive.
    messages = state.all_messages;
  }

  // Through the index (with the archive) or by the scan alone (lists held in memory).
  std::set<std::string> found(const MessageFilter& filter, Archive* archive) {
    // A set forgets order and repeats, so these cases check only which messages are found; order
    // has a test of its own.
    std::set<std::string> texts;
    for (const MessagePtr& m : searchable.search(archive, searchable.prepare(messages), filter)) {
      texts.insert(m->content.value_or(""));
    }
    return texts;
  }
  std::set<std::string> found(const MessageFilter& filter) {
    return found(filter, a.archive.get());
  }

  ArchiveAt a;
  SearchableMessages searchable;
  std::vector<MessagePtr> messages;
};

// Leaves both dates and the person unset, so that the text alone decides.
MessageFilter text(std::string t) { return MessageFilter{std::move(t), {}, {}, {}}; }

struct Case {
  const char* name;
  MessageFilter filter;
  std::set<std::string> expected;
};

TEST(ArchiveSearch, FindsByTextDatesAndPersonTogether) {
  Fixture f;
  const std::string r0 = rows[0].content, r1 = rows[1].content, r2 = rows[2].content,
                    r3 = rows[3].content, r4 = rows[4].content, r5 = rows[5].content,
                    r6 = rows[6].content;
  // Some expectations rest on what must not match. "12" finds r2 alone, although the times of r0
  // and r1 contain 12, so the printed time is not searched. "OR" also finds r1, because World
  // folds to a word holding "or". The text with a NUL is 3 + 1 + 3 = 7 bytes long and is searched
  // as 北京. The person 111 wrote nothing with 好, so two conditions that each match something can
  // still give nothing together.
  const std::vector<Case> cases = {
      {"a Chinese substring through the index", text("北京天安"), {r0}},
      {"three characters, the shortest the index answers", text("天安门"), {r0}},
      {"two characters: a scan", text("北京"), {r0, r4}},
      {"one character: a scan", text("好"), {r5}},
      {"the comment is searched too", text("烤鸭"), {r4}},
      {"upper case finds lower", text("HELLO"), {r1}},
      {"lower case finds upper", text("world"), {r1}},
      {"half-width finds full-width letters", text("abc"), {r2}},
      {"full-width finds half-width", text("ｈｅｌｌｏ"), {r1}},
      {"half-width digits find full-width ones, short", text("12"), {r2}},
      {"full-width comma finds the half-width one", text("d，新"), {r1}},
      {"a quote", text("\""), {r3}},
      {"quotes around text", text("\"里面\""), {r3}},
      {"an unbalanced quote", text("号\"里"), {r3}},
      {"the asterisk is a character", text("a*b"), {r3}},
      {"OR is a word", text("b OR c"), {r3}},
      {"OR alone, found in World too", text("OR"), {r1, r3}},
      {"NEAR( is text", text("NEAR("), {r3}},
      {"a column filter is text", text("col:umn"), {r6}},
      {"a caret and a minus", text("^caret -minus"), {r6}},
      {"percent and underscore are not wildcards", text("0% off_s"), {r6}},
      {"a percent alone", text("%"), {r6}},
      {"an apostrophe", text("'quoted'"), {r6}},
      {"a backslash", text("k\\s"), {r6}},
      {"a text nobody wrote", text("不存在的文字"), {}},
      {"a short text nobody wrote", text("鸟"), {}},
      {"an operator-looking text nobody wrote", text("NEAR(a b)"), {}},
      {"a NUL is left out, the rest searched", text(std::string("北\0京", 7)), {r0, r4}},
      {"from a date", MessageFilter{"", DateTime::make(2021, 2, 3), {}, {}}, {r5, r6}},
      {"until a date, its last moment included",
       MessageFilter{"", {}, DateTime::make(2019, 12, 31, 23, 59, 59, 999999), {}},
       {r0, r1}},
      {"a date range",
       MessageFilter{"", DateTime::make(2020, 1, 1), DateTime::make(2020, 12, 31), {}},
       {r2, r3}},
      {"a person", MessageFilter{"", {}, {}, "333"}, {r4, r5}},
      {"a person and a short text", MessageFilter{"好", {}, {}, "111"}, {}},
      {"a person and a long text", MessageFilter{"北京烤鸭", {}, {}, "333"}, {r4}},
      {"a long text outside the date range",
       MessageFilter{"北京天安", DateTime::make(2020, 1, 1), {}, {}},
       {}},
      {"all three",
       MessageFilter{"新年", DateTime::make(2019, 1, 1), DateTime::make(2019, 12, 31, 23, 59, 59),
                     "111"},
       {r1}},
      {"a person nobody is", MessageFilter{"", {}, {}, "999"}, {}},
  };
  for (const Case& c : cases) {
    // Each case runs twice, with the archive and without it, so a difference between index and
    // scan shows up under the case's name.
    EXPECT_EQ(f.found(c.filter), c.expected) << c.name;
    EXPECT_EQ(f.found(c.filter, nullptr), c.expected) << c.name << ", by the scan alone";
  }
}

// Whatever the text, the search finds exactly the messages whose folded text or comment
// holds the folded text: checked against a plain reading of every message, for texts
// made at random from letters, their full-width and upper-case forms, Chinese characters
// and every sign the index's query language knows.
TEST(ArchiveSearch, AnyTextIsSearchedLiterally) {
  // Few letters make chance matches frequent. O, R, N, E and A can spell OR and NEAR, and the wide
  // space at the end must match the plain one.
  const std::vector<std::string> alphabet = {"a", "A", "ａ", "b", "你", "好", "\"", "*", "O",
                                             "R", "N", "E",  " ", "(",  ")",  ":",  "^", "-",
                                             "+", "'", "%",  "_", "{",  "}",  "\\", "　"};
  // A fixed seed repeats the same texts in every run. The remainder is used to pick an entry
  // because the standard fixes the generator's output, but not that of its distributions.
  std::mt19937 random(20240520);
  auto random_text = [&](int length) {
    std::string t;
    // Length counts alphabet entries of one character each, not bytes.
    for (int i = 0; i < length; ++i) t += alphabet[random() % alphabet.size()];
    return t;
  };
  ArchiveAt a;
  std::vector<FeedItem> page;
  for (int i = 0; i < 150; ++i) {
    ItemSpec spec;
    // Each message is a day older than the one before: 1 May, 30 April and so on. Different times
    // and the leading number keep random texts from making two items alike.
    const DateTime day = DateTime{2024, 5, 1, 8, 0, 0}.plus_seconds(-86400LL * i);
    spec.time_text = std::to_string(day.year) + "年" + std::to_string(day.month) + "月" +
                     std::to_string(day.day) + "日 08:00";
    spec.content = std::to_string(i) + random_text(12);
    // Every third message, 50 of the 150, gets a comment, so matches in the comment alone are
    // covered too.
    if (i % 3 == 0) spec.comment = random_text(8);
    page.push_back(feed_item(spec));
  }
  a.commit(0, page);
  SessionState state;
  SearchableMessages searchable;
  a.archive->load_into(state, test_endpoints(), &searchable);

  // Prepared once and used for all 400 searches, so a search must leave the list as it was.
  const SearchableList list = searchable.prepare(state.all_messages);
  int searches_with_matches = 0;
  for (int n = 0; n < 400; ++n) {
    // Lengths run from 1 to 5 in turn: 160 of the 400 texts have one or two characters, too short
    // for the index, and 240 are long enough for it.
    const std::string needle = random_text(1 + n % 5);
    const std::string folded = search_fold::fold(needle);
    std::vector<MessagePtr> expected;
    for (const MessagePtr& m : state.all_messages) {
      // The content can be read without a check, as each one was built with at least its number;
      // comments are missing from many messages and are tested first.
      const bool in_text = search_fold::fold(*m->content).find(folded) != std::string::npos;
      const bool in_comment =
          m->comment && search_fold::fold(*m->comment->content).find(folded) != std::string::npos;
      if (in_text || in_comment) expected.push_back(m);
    }
    std::vector<MessagePtr> got;
    // A sign taken as query syntax, such as a lone quote, could make SQLite reject the query, so
    // an exception counts as a failure of its own.
    ASSERT_NO_THROW(got = searchable.search(a.archive.get(), list, text(needle))) << needle;
    // Compares pointers in sequence, so the same messages must come back in the list's order.
    EXPECT_EQ(got, expected) << "text: [" << needle << "]";
    if (!expected.empty()) ++searches_with_matches;
  }
  // The comparison means something only if many searches find something.
  EXPECT_GT(searches_with_matches, 100);
}

TEST(ArchiveSearch, FollowsACommentChangedByALaterFetch) {
  ArchiveAt a;
  ItemSpec spec;
  spec.content = "同一条说说";
  spec.comment = "旧的评论内容";
  a.commit(0, {feed_item(spec)});
  spec.comment = "新的评论内容";
  // The second commit belongs to a new run and brings the same item with another comment.
  a.next_run();
  a.commit(0, {feed_item(spec)});
  SessionState state;
  SearchableMessages searchable;
  a.archive->load_into(state, test_endpoints(), &searchable);
  // The later fetch must refresh the record; a second one would keep the old comment searchable.
  ASSERT_EQ(state.all_messages.size(), 1u);
  const auto count = [&](const char* t) {
    return searchable.search(a.archive.get(), searchable.prepare(state.all_messages), text(t))
        .size();
  };
  // The four-character texts are long enough for the index, the two-character one needs the scan,
  // so both must have let go of the old comment.
  EXPECT_EQ(count("新的评论"), 1u);
  EXPECT_EQ(count("旧的评论"), 0u);
  EXPECT_EQ(count("旧的"), 0u);
}

TEST(ArchiveSearch, AnArchiveWrittenBeforeTheIndexIsIndexedWhenOpened) {
  // As earlier builds left it: the second version had no index (nor the kept answers of the
  // fourth), the first not the walks' feed size either. Either is brought up through every
  // later step.
  const std::string no_kept_answers =
      "DROP INDEX messages_by_answer; ALTER TABLE messages DROP COLUMN answer_item; "
      "ALTER TABLE messages DROP COLUMN answer; DROP TABLE answers; "
      "ALTER TABLE runs DROP COLUMN raw_file; ALTER TABLE runs DROP COLUMN raw_checked; "
      "DROP TABLE posts; DROP TABLE guestbook; DROP TABLE source_walks; "
      "DROP TABLE post_search; DROP TABLE guestbook_search; ";
  // Version 1 lacks all that version 2 lacks, and the walks' feed size as well, so its list of
  // drops is the longer one.
  const std::pair<int, std::string> older[] = {
      {2, no_kept_answers}, {1, no_kept_answers + "ALTER TABLE walks DROP COLUMN feed_size; "}};
  for (const auto& [version, undo_later_steps] : older) {
    SCOPED_TRACE(version);
    testing::TempDir dir;
    const auto file = Archive::file_in(dir.path());
    {
      // The inner block closes the archive before the database is opened directly and changed
      // underneath it.
      Archive archive(file);
      const auto run = archive.begin_run(HarvestMode::first, DateTime{2024, 5, 20, 12, 0, 0});
      // This walk is left unfinished on purpose; its survival is checked at the end.
      const auto walk = archive.start_walk(WalkKind::full, run).id;
      const auto items = testing::numbered_items(0, 300);
      archive.commit_page(PageToCommit{walk, run, 0, 300, &items});
    }
    {
      sqlite::Database db(file.string(), SQLITE_OPEN_READWRITE);
      // Takes the triggers away together with the index table they feed, then sets user_version
      // back, which is how the next opening learns that steps are due.
      db.execute(std::string{"DROP TRIGGER messages_search_insert; "
                             "DROP TRIGGER messages_search_update; "
                             "DROP TRIGGER messages_search_delete; DROP TABLE message_search; "} +
                 undo_later_steps + "PRAGMA user_version = " + std::to_string(version));
    }
    // Opening alone must do the upgrade and index the 300 records already there; nothing is
    // committed after it.
    Archive archive(file);
    EXPECT_EQ(search_index(archive, "第123条").size(), 1u);
    // The closing 条 counts: 第120条 does not contain this text.
    EXPECT_EQ(search_index(archive, "第12条").size(), 1u);
    EXPECT_EQ(search_index(archive, "第12").size(), 11u);  // 第12条, 第120..129条
    // The walk begun before the change is still open, so the upgrade kept the walks' rows.
    EXPECT_EQ(archive.open_walks().size(), 1u);
  }
}

TEST(ArchiveSearch, KeepsTheListsOrderAndSkipsWhatTheArchiveDidNotGive) {
  Fixture f;
  // Reversed, so a result put back into the archive's own order would not pass.
  std::vector<MessagePtr> list(f.messages.rbegin(), f.messages.rend());
  list.insert(list.begin() + 2, std::make_shared<Message>());  // not from the archive
  // An empty text lets each message from the archive through; the one put in third place is still
  // dropped, and its neighbours keep their order.
  const auto kept = f.searchable.search(f.a.archive.get(), f.searchable.prepare(list), text(""));
  std::vector<MessagePtr> expected(f.messages.rbegin(), f.messages.rend());
  EXPECT_EQ(kept, expected);
}

// A harvest's lists that no archive holds: made in memory, searched by the scan alone.
TEST(ArchiveSearch, ListsHeldInMemoryAreSearchedWithoutAnArchive) {
  std::vector<MessagePtr> all;
  for (const Row& row : rows) {
    auto m = std::make_shared<Message>();
    m->content = row.content;
    if (row.comment != nullptr)
      m->comment = std::make_shared<Comment>(Comment{nullptr, {}, row.comment});
    // The person filter compares this number; the name is left empty because these searches don't
    // use it.
    m->user = std::make_shared<User>(row.uin, "", test_endpoints());
    all.push_back(std::move(m));
  }
  // Takes in all the messages first; prepare can then be given any selection of them, as with the
  // three below.
  MemorySearch search(all);
  const std::vector<MessagePtr> list = {all[5], all[4], all[0]};  // a list of its own order
  const SearchableList prepared = search.prepare(list);
  EXPECT_EQ(search.search(prepared, text("北京天安门")), (std::vector<MessagePtr>{all[0]}));
  // all[4] is found by its comment and comes first, because the list puts it before all[0].
  EXPECT_EQ(search.search(prepared, text("北京")), (std::vector<MessagePtr>{all[4], all[0]}));
  EXPECT_EQ(search.search(prepared, MessageFilter{"", {}, {}, "333"}),
            (std::vector<MessagePtr>{all[5], all[4]}));
  // A filter with nothing set gives back the whole list unchanged.
  EXPECT_EQ(search.search(prepared, MessageFilter{}), list);
  // One row does hold NEAR(, but with no quote before it, so the text as a whole is found nowhere.
  EXPECT_TRUE(search.search(search.prepare(all), text("\"NEAR(")).empty());
}

// Texts are folded at the first search; messages added after it are folded at the next.
TEST(ArchiveSearch, MessagesAddedAfterASearchAreFoundToo) {
  const auto message = [](const char* content, const char* comment) {
    auto m = std::make_shared<Message>();
    m->content = content;
    if (comment != nullptr) m->comment = std::make_shared<Comment>(Comment{nullptr, {}, comment});
    return m;
  };
  SearchableMessages searchable;
  std::vector<MessagePtr> all = {message("ＢＥＩＪＩＮＧ 北京", "评论"), message("上海", nullptr)};
  // The messages are numbered 0 and 1 here, and the one added later goes on with 2.
  for (std::size_t i = 0; i < all.size(); ++i)
    searchable.add(*all[i], static_cast<std::int64_t>(i));
  // This search makes the first two texts fold, which sets up the case of a message arriving
  // afterwards.
  EXPECT_EQ(searchable.search(nullptr, searchable.prepare(all), text("beijing")).size(), 1U);
  all.push_back(message("又是Beijing", "北京的评论"));
  searchable.add(*all.back(), 2);
  // The list must be prepared again, since the one used above was made before the third message
  // existed.
  const SearchableList list = searchable.prepare(all);
  EXPECT_EQ(searchable.search(nullptr, list, text("beijing")),
            (std::vector<MessagePtr>{all[0], all[2]}));
  // all[0] matches by its text and all[2] by its comment, so both parts of the late message must
  // have been folded.
  EXPECT_EQ(searchable.search(nullptr, list, text("北京")),
            (std::vector<MessagePtr>{all[0], all[2]}));
  EXPECT_EQ(searchable.search(nullptr, list, text("评论")),
            (std::vector<MessagePtr>{all[0], all[2]}));
  EXPECT_EQ(searchable.search(nullptr, list, text("上海")), (std::vector<MessagePtr>{all[1]}));
}

TEST(ArchiveSearch, PeopleAreFoundByNameOrNumberFolded) {
  const auto user = [](const char* uin, const char* name) {
    return std::make_shared<User>(uin, name, test_endpoints());
  };
  const std::vector<UserPtr> people = {user("10001", "Alice小红"), user("20002", "ｂｏｂ"),
                                       user("30003", "小明")};
  const auto names = [&](std::string_view t) {
    std::vector<std::string> found;
    // Collects numbers in the order given back, so the comparisons below also check that the order
    // of people is kept.
    for (const UserPtr& u : matching_people(people, t)) found.push_back(u->uin);
    return found;
  };
  EXPECT_EQ(names("ALICE"), (std::vector<std::string>{"10001"}));
  EXPECT_EQ(names("Bob"), (std::vector<std::string>{"20002"}));
  EXPECT_EQ(names("小"), (std::vector<std::string>{"10001", "30003"}));
  // Part of a number is enough: 30003 holds 0003, while 10001 and 20002 do not.
  EXPECT_EQ(names("0003"), (std::vector<std::string>{"30003"}));
  EXPECT_EQ(names("\"*"), (std::vector<std::string>{}));
  // An empty text leaves nobody out.
  EXPECT_EQ(names(""), (std::vector<std::string>{"10001", "20002", "30003"}));
}

}  // namespace
}  // namespace loomhaven
