// The Excel exports of the owner's posts and guestbook: one worksheet, a header row, then
// one row per record in the order given (newest first).
//
// A post's row: 编号 (its id), 时间, 内容, 仅自己可见 (是/否), 位置, 设备, 转发自
// ("{name}（{uin}）：{text}"), 评论数 and 转发数 (the service's counts, as numbers), 图片数
// (as a number), 图片地址 (each picture's best address, one per line), 图片文件 (each
// picture's saved file "images/{digest}.jpg", or "未保存", one per line, in the same order)
// and 评论 (the whole thread in one cell: a line per comment, each reply on a line after its
// comment that begins "    ↳ ").
// A guestbook message's row: 编号, 时间, QQ, 昵称, 内容, 仅主人可见 (是/否) and 回复 (a
// line per reply of the owner).
#pragma once

#include <vector>

#include "export/export_records.h"
#include "export/export_result.h"
#include "export/post_pictures.h"
#include "sources/guestbook/guestbook_message.h"
#include "sources/posts/post.h"

namespace loomhaven {

// Write "{uin}_{title}_data.xlsx" into the output folder. Never throw.
ExportResult export_posts_workbook(const std::vector<sources::Post>& posts,
                                   const ExportTarget& target, const SavedPostPictures& saved);
ExportResult export_guestbook_workbook(const std::vector<sources::GuestbookMessage>& messages,
                                       const ExportTarget& target);

}  // namespace loomhaven
