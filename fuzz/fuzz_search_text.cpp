// Feeds arbitrary texts to the search: every text is searched literally and never fails,
// and what it finds is exactly what a plain reading of the messages finds; the same text
// read as a date gives a real date or nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "archive/archive.h"
#include "archive/archive_search.h"
#include "archive/search_fold.h"
#include "archive/search_request.h"

namespace {

using namespace loomhaven;

// A few messages with the characters the index's query language gives meaning to.
struct Searched {
  Searched() {
    folder = std::filesystem::temp_directory_path() /
             ("loomhaven-fuzz-search-" + std::to_string(::getpid()));
    archive = std::make_unique<Archive>(Archive::file_in(folder));
    const auto run = archive->begin_run(HarvestMode::first, DateTime{2024, 1, 1, 0, 0, 0});
    const auto walk = archive->start_walk(WalkKind::full, run).id;
    const char* texts[] = {"今天天气真好 Hello", "a \"quoted\" OR b NEAR(c d) * ^x -y",
                           "ＡＢＣ全角１２３", "col:umn {a b} + 50% off_sale", "说说"};
    std::vector<FeedItem> items;
    int day = 1;
    for (const char* text : texts) {
      auto message = std::make_shared<Message>();
      message->user = std::make_shared<User>("10001", "小明", Endpoints::all_at("http://x"));
      message->content = text;
      message->time = DateTime{2023, 1, day++, 8, 0, 0};
      message->comment = std::make_shared<Comment>(Comment{message->user, std::nullopt, text});
      items.push_back(FeedItem{message, message->time->to_text_seconds(), std::nullopt});
    }
    archive->commit_page(PageToCommit{walk, run, 0, 100, &items});
    SessionState state;
    archive->load_into(state, Endpoints::all_at("http://x"), &searchable);
    messages = state.all_messages;
    list = searchable.prepare(messages);
  }
  ~Searched() {
    archive.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  std::unique_ptr<Archive> archive;
  SearchableMessages searchable;
  std::vector<MessagePtr> messages;
  SearchableList list;
};

bool is_real(const DateTime& t) {
  return DateTime::make(t.year, t.month, t.day, t.hour, t.minute, t.second, t.microsecond)
      .has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Searched searched;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const DateEdge edge : {DateEdge::start, DateEdge::end}) {
    if (const auto date = read_filter_date(text, edge); date && !is_real(*date)) std::abort();
  }
  std::string needle = search_fold::fold(text);
  std::erase(needle, '\0');
  std::size_t expected = 0;
  for (const MessagePtr& m : searched.messages) {
    if (search_fold::fold(*m->content).find(needle) != std::string::npos) ++expected;
  }
  // A search that throws ends the fuzzer with the exception: that is the failure wanted.
  const auto found = searched.searchable.search(searched.archive.get(), searched.list,
                                                MessageFilter{text, {}, {}, {}});
  if (found.size() != expected) std::abort();
  return 0;
}
