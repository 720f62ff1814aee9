// A long list is written to its file in pieces; the file must be exactly the text the
// builders give in memory, line endings included.
#include <gtest/gtest.h>

#include "export/html_export.h"
#include "export/html_page.h"
#include "export/json_export.h"
#include "export/markdown_export.h"
#include "export_fixtures.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven {
namespace {

// About 1 MB of text in each format: several pieces, each ending inside the list.
std::vector<MessagePtr> long_list() {
  std::vector<MessagePtr> list;
  const auto base = testing::fixture_messages();
  for (int i = 0; i < 4000; ++i) {
    auto m = std::make_shared<Message>(*base[static_cast<std::size_t>(i) % base.size()]);
    m->content = "第 " + std::to_string(i) + " 条\n" + m->content.value_or("");
    if (m->images && is_remote_picture(*m->images)) m->images = "local/" + std::to_string(i);
    list.push_back(m);
  }
  return list;
}

TEST(StreamedExport, FilesEqualTheTextBuiltInMemory) {
  const auto list = long_list();
  const auto records = to_list_records(list);
  for (const std::string eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol.size());
    testing::TempDir dir;
    testing::RecordingStatus status;
    const auto target = testing::target_in(dir.path(), "说说列表", eol);
    testing::ScriptedHttp http;
    report_export(export_json(records, target), status);
    report_export(export_markdown(records, target), status);
    report_export(export_html(records, target, testing::fixture_services(http, status)), status);
    EXPECT_EQ(status.messages(status::success).size(), 3U);
    EXPECT_EQ(http.count(), 0U);

    const std::string json = testing::read_file(export_path(target, "json"));
    EXPECT_GT(json.size(), std::size_t{3} << 18);  // several pieces of 256 KiB
    EXPECT_EQ(json, build_json(records, eol));
    EXPECT_EQ(testing::read_file(export_path(target, "md")),
              build_markdown(records, "说说列表", eol));
    std::vector<Message> copies;
    for (const auto& m : list) copies.push_back(*m);
    EXPECT_EQ(testing::read_file(export_path(target, "html")),
              build_html_page(copies, testing::fixture_endpoints(), eol));
  }
}

}  // namespace
}  // namespace loomhaven
