// The walk down the owner's lists over a scripted service and a sink in memory: positions
// move on by the rows that came, a busy answer or an early empty one is a refusal and never
// the end, an update stops at what it held, the posts cut short are fetched whole, and the
// service's errors end the walk as they should.
#include "harvest/list_walk.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "service/feed_answer.h"
#include "support/service_fixture.h"

namespace loomhaven {
namespace {

using sources::SourceKey;

// What a harvest would keep, in memory: rows by id, the walks' checkpoints.
class MemorySourceSink final : public SourceSink {
 public:
  SourceWalk begin_walk(SourceKey source, bool full) override {
    SourceWalk walk;
    walk.id = ++walks;
    walk.source = source;
    walk.update = walked_whole && !full;
    walk.position = open_position && !full ? std::max<std::int64_t>(0, *open_position - 20) : 0;
    return walk;
  }
  ListReceipt put_page(const SourceWalk&, std::int64_t next_position,
                       const sources::SourcePage& page, const std::optional<KeptAnswer>&) override {
    ListReceipt receipt;
    for (const sources::Post& post : std::get<sources::PostListPage>(page).posts) {
      const bool known = posts.count(post.tid) != 0;
      if (!known || (!post.content_cut && posts[post.tid].content_cut)) posts[post.tid] = post;
      ++(known ? receipt.known_rows : receipt.new_rows);
    }
    open_position = next_position;
    ++pages;
    return receipt;
  }
  void end_walk(const SourceWalk&, bool complete) override {
    if (complete) {
      walked_whole = true;
      open_position.reset();
    }
  }
  std::vector<PostWantingDetail> posts_wanting_detail() override {
    std::vector<PostWantingDetail> wanted;
    for (const auto& [tid, post] : posts) {
      if (post.wants_detail()) wanted.push_back({tid, post.comment_count});
    }
    return wanted;
  }
  void put_post_detail(const std::string& tid, const std::string& content,
                       const std::vector<sources::PostComment>& comments) override {
    posts[tid].content = content;
    posts[tid].content_cut = false;
    posts[tid].comments = comments;
    posts[tid].comment_count = static_cast<std::int64_t>(comments.size());
  }
  SourceFigures figures(SourceKey) override {
    return {static_cast<std::int64_t>(posts.size()), std::nullopt, 0};
  }

  std::map<std::string, sources::Post> posts;
  std::optional<std::int64_t> open_position;
  bool walked_whole = false;
  int walks = 0;
  int pages = 0;
};

std::string query_value(const HttpRequest& request, const std::string& key) {
  for (const auto& [k, v] : request.query) {
    if (k == key) return v;
  }
  return {};
}

// A post list of `total` posts ("p0" the newest) as the service answers it.
struct ScriptedPostList {
  int total = 45;
  // Rows a page carries at most (the service may send fewer than asked).
  int rows_per_page = 20;
  // The next answers of the list that are refusals: code -10000, or no rows.
  int busy_answers = 0;
  int early_empty_answers = 0;
  // Posts that are cut short in the list and have 25 comments, 20 of them in the list.
  std::set<int> long_posts{};
  std::optional<int> code{};
  int list_requests = 0;
  int detail_requests = 0;

  HttpResponse answer(const HttpRequest& request) {
    if (request.url.find("msgdetail") != std::string::npos) return detail(request);
    ++list_requests;
    if (code) return ok("{\"code\":" + std::to_string(*code) + ",\"message\":\"没有权限\"}");
    if (busy_answers > 0) {
      --busy_answers;
      return ok(R"({"code":-10000,"message":"使用人数过多，请稍后再试"})");
    }
    const int pos = std::stoi(query_value(request, "pos"));
    std::string rows;
    if (early_empty_answers > 0 && pos < total) {
      --early_empty_answers;
    } else {
      for (int i = pos; i < std::min(total, pos + rows_per_page); ++i) {
        if (!rows.empty()) rows += ",";
        rows += post_row(i);
      }
    }
    return ok("{\"code\":0,\"total\":" + std::to_string(total) + ",\"msglist\":[" + rows + "]}");
  }

  std::string post_row(int i) const {
    const bool long_post = long_posts.count(i) != 0;
    std::string comments;
    for (int c = 0; c < (long_post ? 20 : 0); ++c) {
      if (!comments.empty()) comments += ",";
      comments += "{\"tid\":" + std::to_string(c) + ",\"content\":\"c" + std::to_string(c) + "\"}";
    }
    return "{\"tid\":\"p" + std::to_string(i) +
           "\",\"created_time\":" + std::to_string(1700000000 - i * 60) + ",\"content\":\"" +
           (long_post ? std::string{"开头"} : "第" + std::to_string(i) + "条") +
           "\",\"has_more_con\":" + (long_post ? "1" : "0") +
           ",\"cmtnum\":" + (long_post ? "25" : "0") + ",\"commentlist\":[" + comments + "]}";
  }

  HttpResponse detail(const HttpRequest& request) {
    ++detail_requests;
    const int pos = std::stoi(query_value(request, "pos"));
    std::string comments;
    for (int c = pos; c < std::min(25, pos + 20); ++c) {
      if (!comments.empty()) comments += ",";
      comments += "{\"tid\":" + std::to_string(c) + ",\"content\":\"c" + std::to_string(c) + "\"}";
    }
    return ok("{\"code\":0,\"tid\":\"" + query_value(request, "tid") +
              "\",\"content\":\"开头，和后面的全部\",\"cmtnum\":25,\"commentlist\":[" + comments +
              "]}");
  }

  static HttpResponse ok(const std::string& json) {
    return testing::ScriptedHttp::ok("_preloadCallback(" + json + ");");
  }
};

class ListWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.log_in();
    // A busy service is waited out (on the fixture's sleeper, at once) for an hour.
    f.ctx.patience = std::chrono::minutes(60);
    f.http.set_handler([this](const HttpRequest& r) { return service.answer(r); });
  }
  ListWalkEnd walk(bool full = false) {
    return walk_list(f.ctx, listener, sink, sources::list_source(SourceKey::posts), full);
  }

  testing::ServiceFixture f;
  HarvestListener listener;
  ScriptedPostList service;
  MemorySourceSink sink;
};

TEST_F(ListWalkTest, AWholeWalkTakesEveryPostAndNoMore) {
  struct Case {
    std::string name;
    int total;
    int rows_per_page;
    int expected_requests;
  };
  const std::vector<Case> cases = {
      {"pages of twenty", 45, 20, 3},
      // The position moves on by the rows received, so nothing is skipped.
      {"fewer rows than asked", 45, 17, 3},
      // Reaching the service's count ends the walk without an empty answer.
      {"an exact number of pages", 40, 20, 2},
      {"an empty list", 0, 20, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service = ScriptedPostList{};
    service.total = c.total;
    service.rows_per_page = c.rows_per_page;
    sink = MemorySourceSink{};
    EXPECT_EQ(walk(), ListWalkEnd::complete);
    EXPECT_EQ(sink.posts.size(), static_cast<std::size_t>(c.total));
    EXPECT_EQ(service.list_requests, c.expected_requests);
    EXPECT_TRUE(sink.walked_whole);
  }
}

TEST_F(ListWalkTest, BusyAndEarlyEmptyAnswersAreRefusalsNeverTheEnd) {
  service.busy_answers = 2;
  service.early_empty_answers = 2;
  EXPECT_EQ(walk(), ListWalkEnd::complete);
  EXPECT_EQ(sink.posts.size(), 45u);
  EXPECT_FALSE(f.state.is_stop.load());
}

TEST_F(ListWalkTest, AnEarlyEmptyAnswerThatOutlastsThePatienceLeavesTheWalkOpen) {
  service.early_empty_answers = 1000;
  EXPECT_EQ(walk(), ListWalkEnd::stopped);
  EXPECT_TRUE(f.state.is_stop.load());
  EXPECT_TRUE(sink.posts.empty());
  EXPECT_FALSE(sink.walked_whole) << "an early empty answer was taken for the end";

  // The next harvest goes on from the checkpoint and gets everything.
  f.state.is_stop.store(false);
  service.early_empty_answers = 0;
  EXPECT_EQ(walk(), ListWalkEnd::complete);
  EXPECT_EQ(sink.posts.size(), 45u);
}

TEST_F(ListWalkTest, AnUpdateStopsAtTheFirstPageThatHoldsAPostItHad) {
  ASSERT_EQ(walk(), ListWalkEnd::complete);
  struct Case {
    int new_posts;
    int expected_requests;
  };
  for (const Case& c : {Case{0, 1}, Case{5, 1}, Case{20, 2}}) {
    SCOPED_TRACE(c.new_posts);
    // New posts on top: the old ones move down.
    service.total += c.new_posts;
    std::map<std::string, sources::Post> renamed;
    for (auto& [tid, post] : sink.posts) {
      const int index = std::stoi(tid.substr(1)) + c.new_posts;
      post.tid = "p" + std::to_string(index);
      renamed[post.tid] = post;
    }
    sink.posts = renamed;
    service.list_requests = 0;
    EXPECT_EQ(walk(), ListWalkEnd::complete);
    EXPECT_EQ(service.list_requests, c.expected_requests);
    EXPECT_EQ(sink.posts.size(), static_cast<std::size_t>(service.total));
  }
}

TEST_F(ListWalkTest, APostCutShortIsFetchedWholeWithEveryComment) {
  service.long_posts = {3, 30};
  ASSERT_EQ(walk(), ListWalkEnd::complete);
  EXPECT_TRUE(sink.posts.at("p3").content_cut);
  EXPECT_EQ(fetch_post_details(f.ctx, listener, sink), ListWalkEnd::complete);
  for (const char* tid : {"p3", "p30"}) {
    SCOPED_TRACE(tid);
    EXPECT_EQ(sink.posts.at(tid).content, "开头，和后面的全部");
    EXPECT_EQ(sink.posts.at(tid).comments.size(), 25u);
  }
  // Two pages of comments for each long post; nothing for the others.
  EXPECT_EQ(service.detail_requests, 4);
  EXPECT_TRUE(sink.posts_wanting_detail().empty());
}

TEST_F(ListWalkTest, TheServicesErrorsEndTheWalkAsTheyShould) {
  service.code = -3000;
  EXPECT_THROW(walk(), LoginExpired);

  for (const int code : {-10031, -4009}) {
    service.code = code;
    EXPECT_EQ(walk(), ListWalkEnd::denied) << code;
  }
  EXPECT_TRUE(f.status.contains("全部说说：服务端拒绝访问（-4009 没有权限）", status::error));
  service.code = -7;
  EXPECT_EQ(walk(), ListWalkEnd::failed);
  EXPECT_TRUE(sink.posts.empty());
}

TEST(SourceFiguresText, SaysHowCompleteAListIs) {
  const std::vector<std::pair<SourceFigures, std::string>> cases = {
      {{96, 96, 0}, "全部说说：已备份 96 条，服务端共 96 条"},
      {{90, 96, 0}, "全部说说：已备份 90 条，服务端共 96 条，缺 6 条"},
      {{98, 96, 2}, "全部说说：已备份 96 条，服务端共 96 条，另有 2 条已在服务端删除"},
      {{12, std::nullopt, 0}, "全部说说：已备份 12 条"},
  };
  for (const auto& [figures, text] : cases) {
    EXPECT_EQ(source_figures_text("全部说说", figures), text);
  }
  SourceFigures pictures{96, 96, 0};
  pictures.pictures_held = 9;
  pictures.pictures_counted = 12;
  EXPECT_EQ(source_pictures_text("全部说说", pictures),
            "全部说说的图片：已备份 9 张，服务端共 12 张，缺 3 张");
  pictures.pictures_counted = 9;
  EXPECT_FALSE(source_pictures_text("全部说说", pictures).has_value());
}

}  // namespace
}  // namespace loomhaven
