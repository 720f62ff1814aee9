/*
 * Fills one worksheet with a header in row 0 and one record per row below it.
 * write_workbook_export creates the workbook, runs the callback given here, then closes and
 * commits it, so an exception while filling means that nothing is committed. The row functions
 * write their cells from left to right with a running column number, and the column arrays name
 * those cells in the same order.
 */
#include "export/source_workbook.h"

#include <array>
#include <string_view>

#include "export/source_values.h"
#include "export/workbook_file.h"

namespace loomhaven {

namespace {

// Must match the 13 calls in post_row one for one. Nothing checks this: a call added or moved
// there without its title here shifts the headings against the values.
constexpr std::array<std::string_view, 13> post_columns = {
    "编号",   "时间",   "内容",   "仅自己可见", "位置",     "设备", "转发自",
    "评论数", "转发数", "图片数", "图片地址",   "图片文件", "评论"};

// The same holds for the 7 calls in guestbook_row.
constexpr std::array<std::string_view, 7> guestbook_columns = {"编号", "时间",       "QQ",  "昵称",
                                                               "内容", "仅主人可见", "回复"};

template <std::size_t N>
void header(WorkbookFile& workbook, const std::array<std::string_view, N>& columns) {
  for (std::size_t c = 0; c < N; ++c) workbook.text(0, static_cast<std::uint16_t>(c), columns[c]);
}

// Each picture's value on its own line, in the post's order.
template <typename F>
std::string picture_lines(const sources::Post& post, const F& value_of) {
  std::string lines;
  for (const sources::PostPicture& picture : post.pictures) {
    if (!lines.empty()) lines += '\n';
    lines += value_of(picture);
  }
  return lines;
}

void post_row(WorkbookFile& workbook, std::uint32_t row, const sources::Post& post,
              const SavedPostPictures& saved) {
  // Both lambdas advance this one counter, so each call fills the next column and the order of the
  // statements is the order of the columns.
  std::uint16_t c = 0;
  const auto text = [&](std::string_view value) { workbook.text(row, c++, value); };
  const auto number = [&](std::int64_t value) {
    // A worksheet stores numbers as doubles, which are exact for whole numbers up to 2^53.
    workbook.number(row, c++, static_cast<double>(value));
  };
  text(post.tid);
  text(service_time_or_empty(post.created));
  text(post.content);
  text(yes_no(post.is_private));
  text(post.location);
  text(post.device);
  // Called even without a forward, as skipping it would move the counts and all later values one
  // column left. The temporary string lives until the call ends, and WorkbookFile::text copies it
  // before writing.
  text(post.forward ? forward_text(*post.forward) : std::string{});
  number(post.comment_count);
  number(post.forward_count);
  number(static_cast<std::int64_t>(post.pictures.size()));
  text(picture_lines(post, [](const sources::PostPicture& p) { return post_picture_address(p); }));
  text(picture_lines(post, [&saved](const sources::PostPicture& p) {
    // A placeholder instead of nothing keeps line n here beside line n of the address column.
    return saved.relative_path(p).value_or("未保存");
  }));
  // A very long thread loses its end: WorkbookFile::text cuts a cell at 32767 characters.
  text(comment_thread_text(post.comments));
}

void guestbook_row(WorkbookFile& workbook, std::uint32_t row,
                   const sources::GuestbookMessage& message) {
  std::uint16_t c = 0;
  const auto text = [&](std::string_view value) { workbook.text(row, c++, value); };
  text(message.id);
  text(service_time_or_empty(message.time));
  // Written as text, so the cell keeps the digits as they are, leading zeros included.
  text(message.uin);
  text(message.name);
  text(message.content);
  text(yes_no(message.is_private));
  text(guestbook_replies_text(message.replies));
}

}  // namespace

ExportResult export_posts_workbook(const std::vector<sources::Post>& posts,
                                   const ExportTarget& target, const SavedPostPictures& saved) {
  return write_workbook_export(target, [&](WorkbookFile& workbook) {
    header(workbook, post_columns);
    // Rows must only go up, because the workbook is opened in constant-memory mode and a row
    // already passed cannot be written again. The header takes row 0, so 1048575 records fit; one
    // more makes check_row throw.
    std::uint32_t row = 1;
    for (const sources::Post& post : posts) post_row(workbook, row++, post, saved);
  });
}

ExportResult export_guestbook_workbook(const std::vector<sources::GuestbookMessage>& messages,
                                       const ExportTarget& target) {
  return write_workbook_export(target, [&](WorkbookFile& workbook) {
    header(workbook, guestbook_columns);
    std::uint32_t row = 1;
    for (const sources::GuestbookMessage& message : messages) {
      guestbook_row(workbook, row++, message);
    }
  });
}

}  // namespace loomhaven
