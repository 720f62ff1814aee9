// Shared by the archive tests: feed items made as the parser makes them, an archive in a
// fresh folder with a run and a walk, and the archive's messages read back in feed order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "harvest/feed_parser.h"
#include "harvest/time_parser.h"
#include "support/message_builder.h"
#include "support/temp_files.h"

namespace loomhaven::testing {

inline const Endpoints& test_endpoints() {
  static const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");
  return endpoints;
}

// One feed item as the page printed it; absent fields are absent from the markup.
struct ItemSpec {
  std::optional<std::string> uin = "10001";
  std::string name = "小红";
  std::optional<std::string> time_text = "2024年5月1日 08:00";
  std::optional<std::string> content = "你好";
  std::optional<std::string> picture;
  std::optional<std::string> comment;
  std::optional<std::string> type;
};

// What for_each_feed_item makes of such an item when read at `now`.
inline FeedItem feed_item(const ItemSpec& spec, const DateTime& now = {2024, 5, 20, 12, 0, 0}) {
  FeedItem item{nullptr, spec.time_text, std::nullopt};
  MessageBuilder message = a_message().with_picture(spec.picture);
  UserPtr author;
  if (spec.uin) author = std::make_shared<User>(*spec.uin, spec.name, test_endpoints());
  message.by(author);
  if (spec.type) message.typed(*spec.type);
  if (spec.time_text) {
    item.time = read_time_text(*spec.time_text, now);
    if (spec.content) {
      message.at(item.time ? item.time->value : now,
                 item.time ? grain_of(*item.time) : TimeGrain::none);
      message.saying(spec.content);
    }
  }
  if (spec.comment) message.with_comment(spec.comment, author);
  item.message = message.build();
  return item;
}

// A page of items numbered from `first`: "第{n}条", one day apart going back in time.
inline std::vector<FeedItem> numbered_items(int first, int count,
                                            const DateTime& now = {2024, 5, 20, 12, 0, 0}) {
  std::vector<FeedItem> items;
  for (int n = first; n < first + count; ++n) {
    const DateTime day = DateTime{2024, 5, 20, 8, 0, 0}.plus_seconds(-86400LL * n);
    ItemSpec spec;
    spec.time_text = std::to_string(day.year) + "年" + std::to_string(day.month) + "月" +
                     std::to_string(day.day) + "日 08:00";
    spec.content = "第" + std::to_string(n) + "条";
    items.push_back(feed_item(spec, now));
  }
  return items;
}

// An archive in a fresh folder, with one run and one walk open.
struct ArchiveAt {
  explicit ArchiveAt(ArchiveOptions options = {}, WalkKind kind = WalkKind::full)
      : archive(std::make_unique<Archive>(Archive::file_in(dir.path() / "12345"), options)),
        run(archive->begin_run(HarvestMode::first, DateTime{2024, 5, 20, 12, 0, 0})),
        walk(archive->start_walk(kind, run).id) {}

  PageReceipt commit(std::int64_t offset, const std::vector<FeedItem>& items,
                     std::optional<std::int64_t> next_offset = std::nullopt) {
    return archive->commit_page(
        PageToCommit{walk, run, offset, next_offset.value_or(offset + 100), &items});
  }

  // Starts another run that carries on the same walk, as a resume does.
  void next_run(HarvestMode run_kind = HarvestMode::resume) {
    run = archive->begin_run(run_kind, DateTime{2024, 5, 21, 12, 0, 0});
  }

  // Starts another run and walk, as the next harvest would.
  void next_walk(WalkKind kind, HarvestMode run_kind = HarvestMode::update) {
    run = archive->begin_run(run_kind, DateTime{2024, 5, 21, 12, 0, 0});
    walk = archive->start_walk(kind, run).id;
  }

  std::vector<MessagePtr> messages() {
    SessionState state;
    archive->load_into(state, test_endpoints());
    return state.all_messages;
  }

  std::vector<std::string> contents() {
    std::vector<std::string> texts;
    for (const auto& m : messages()) texts.push_back(m->content.value_or("(无)"));
    return texts;
  }

  TempDir dir;
  std::unique_ptr<Archive> archive;
  std::int64_t run;
  std::int64_t walk;
};

}  // namespace loomhaven::testing
