// The owner's lists beside the feed: the time to read one page of the post list (20 posts
// with pictures and comment threads, as a real page carries them), and the archive's size
// per post once 3,000 posts without pictures are held (each with a text of about 140
// characters and five comments with a reply each), beside the bytes of the texts themselves.
// Prints its own figures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "archive/source_store.h"
#include "archive/sqlite_db.h"
#include "sources/posts/post_page.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;

std::string chinese_text(std::mt19937& random, int characters) {
  static const char* const words[] = {"今天", "天气",          "不错", "我们", "一起",
                                      "去",   "西湖",          "散步", "，",   "。",
                                      "哈哈", "[em]e100[/em]", "朋友", "周末"};
  std::string text;
  while (static_cast<int>(text.size()) < characters * 3) {
    text += words[random() % (sizeof(words) / sizeof(words[0]))];
  }
  return text;
}

// One post as the list sends it: a text of about 140 characters, `pictures` pictures at
// four sizes, and five comments with a reply each.
std::string post_row(std::mt19937& random, int index, int pictures) {
  std::string pics;
  for (int p = 0; p < pictures; ++p) {
    const std::string base = "https://a1.qpic.cn/psc?/V5/" + std::to_string(index * 10 + p);
    if (!pics.empty()) pics += ",";
    pics += R"({"url1":")" + base + R"(/m","url2":")" + base + R"(/b","url3":")" + base +
            R"(/l","smallurl":")" + base + R"(/s","pic_id":"p)" + std::to_string(p) + R"("})";
  }
  std::string comments;
  for (int c = 0; c < 5; ++c) {
    if (!comments.empty()) comments += ",";
    comments += R"({"tid":)" + std::to_string(c) + R"(,"uin":22222,"name":"小红","content":")" +
                chinese_text(random, 20) + R"(","create_time":1714523500,"list_3":[{"tid":1,)" +
                R"("uin":12345,"name":"小明","content":")" + chinese_text(random, 10) +
                R"(","create_time":1714523600}]})";
  }
  return R"({"tid":"t)" + std::to_string(index) +
         R"(","uin":12345,"name":"小明","created_time":1714523400,"createTime":"2024年05月01日",)" +
         R"("content":")" + chinese_text(random, 140) +
         R"(","has_more_con":0,"cmtnum":5,"fwdnum":0,"pictotal":)" + std::to_string(pictures) +
         R"(,"pic":[)" + pics + R"(],"commentlist":[)" + comments +
         R"(],"secret":0,"source_name":"iPhone","lbs":{"name":"杭州"}})";
}

std::string post_list_page(int first) {
  std::mt19937 random(static_cast<unsigned>(first) + 1);
  std::string rows;
  for (int i = first; i < first + 20; ++i) {
    if (!rows.empty()) rows += ",";
    rows += post_row(random, i, 3);
  }
  return R"(_preloadCallback({"code":0,"subcode":0,"message":"","total":3000,"msglist":[)" + rows +
         "]});";
}

void BM_ReadAPostListPage(benchmark::State& bench) {
  const std::string page = post_list_page(0);
  for (auto _ : bench) {
    const sources::PostListPage read = sources::read_post_list_page(page);
    if (read.posts.size() != 20) bench.SkipWithError("the page did not read");
    benchmark::DoNotOptimize(read);
  }
  bench.counters["page_bytes"] = static_cast<double>(page.size());
}
BENCHMARK(BM_ReadAPostListPage)->Unit(benchmark::kMillisecond);

// 3,000 posts without pictures, a page of 20 at a time as a harvest keeps them.
void BM_ArchiveBytesPerPost(benchmark::State& bench) {
  for (auto _ : bench) {
    const fs::path folder =
        fs::temp_directory_path() / ("loomhaven-bench-posts-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    {
      Archive archive(Archive::file_in(folder));
      const std::int64_t run = archive.begin_run(HarvestMode::first, DateTime{2024, 5, 1});
      const std::uintmax_t empty = fs::file_size(archive.path());
      SourceStore store(archive, run);
      const SourceWalk walk = store.begin_walk(sources::SourceKey::posts, false);
      std::mt19937 random(7);
      std::size_t text_bytes = 0;
      for (int first = 0; first < 3000; first += 20) {
        std::string rows;
        for (int i = first; i < first + 20; ++i) {
          if (!rows.empty()) rows += ",";
          rows += post_row(random, i, 0);
        }
        const sources::SourcePage page = sources::read_post_list_page(
            R"(_preloadCallback({"code":0,"total":3000,"msglist":[)" + rows + "]});");
        for (const sources::Post& post : std::get<sources::PostListPage>(page).posts) {
          text_bytes += post.content.size() + post.name.size();
          for (const sources::PostComment& c : post.comments) {
            text_bytes += c.content.size() + c.name.size();
            for (const sources::PostComment& r : c.replies)
              text_bytes += r.content.size() + r.name.size();
          }
        }
        store.put_page(walk, first + 20, page, std::nullopt);
      }
      archive.database().execute("PRAGMA wal_checkpoint(TRUNCATE)");
      const std::uintmax_t full = fs::file_size(archive.path());
      bench.counters["bytes_per_post"] = static_cast<double>(full - empty) / 3000.0;
      // The texts themselves (post, comments, replies, names), for the overhead beside them.
      bench.counters["text_bytes_per_post"] = static_cast<double>(text_bytes) / 3000.0;
    }
    fs::remove_all(folder);
  }
}
BENCHMARK(BM_ArchiveBytesPerPost)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loomhaven

BENCHMARK_MAIN();
