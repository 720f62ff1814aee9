#include "fakeqzone/guestbook_generator.h"

#include <array>
#include <string_view>
#include <vector>

#include "fakeqzone/account_draws.h"

namespace fakeqzone {

namespace {

// The guestbook's draws come from a seed of its own, apart from the feed's and the posts'.
constexpr std::uint32_t guestbook_salt = 0x47424F4Bu;

constexpr std::array<std::string_view, 10> lines = {
    "来踩踩你的空间～",        "好久不见，最近怎么样？", "生日快乐！🎂 天天开心",
    "记得周六的聚会 & 别迟到", "<这不是标签> 只是括号",  "你说的\"那家店\"在哪里呀",
    "It's me, 你猜猜我是谁",   "新年快乐，万事如意 🎉",   "路过留个脚印 👣",
    "1 < 2 > 0 & 一切都好",
};

constexpr std::array<std::string_view, 4> owner_answers = {
    "谢谢你呀～",
    "好的，一定准时到",
    "哈哈，当然记得你",
    "有空一起吃饭 🍜",
};

// The guestbook's HTML text escapes these; a reader decodes them back.
std::string html_escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

}  // namespace

GuestbookGenerator::GuestbookGenerator(std::uint32_t seed, std::string owner_uin, std::string nick)
    : seed_(seed), owner_uin_(std::move(owner_uin)), nick_(std::move(nick)) {}

FakeQzone::GuestbookMessage GuestbookGenerator::message(int index) const {
  const std::uint32_t stream = seed_ ^ guestbook_salt;
  FakeQzone::GuestbookMessage message;
  // Ids count down, so the newest message has the smallest index and the largest id.
  message.id = std::to_string(100000000 - index);
  const Person writer = friend_of(seed_, pick_friend(stream, index, 1));
  message.uin = writer.uin;
  message.name = writer.name;
  // One every ten hours or so, newest first.
  const long long minute = newest_minute - 47 - static_cast<long long>(index) * 600 -
                           static_cast<long long>(draw(stream, index, 3) % 300);
  message.time =
      unix_seconds_of_minute(minute) + static_cast<long long>(draw(stream, index, 3) / 300 % 60);

  const int line_count = 1 + static_cast<int>(draw(stream, index, 4) % 3);
  for (int k = 0; k < line_count; ++k) {
    const std::string_view line = lines[draw(stream, index * 4 + k, 5) % lines.size()];
    if (k > 0) {
      message.content += "\n";
      message.html += "<br>";
    }
    message.content += line;
    message.html += html_escape(line);
  }
  // Some messages come without their plain text: the reader falls back on the HTML.
  if (draw(stream, index, 6) % 10 >= 3) message.ubb = message.content;
  message.is_private = draw(stream, index, 7) % 8 == 0;

  if (draw(stream, index, 8) % 3 == 0) {
    const int replies = 1 + static_cast<int>(draw(stream, index, 9) % 2);
    for (int r = 0; r < replies; ++r) {
      FakeQzone::GuestbookReply reply;
      reply.uin = owner_uin_;
      reply.name = nick_;
      reply.time = message.time + (r + 1) * 3600LL +
                   static_cast<long long>(draw(stream, index * 4 + r, 10) % 3000);
      reply.content = owner_answers[draw(stream, index * 4 + r, 11) % owner_answers.size()];
      message.replies.push_back(std::move(reply));
    }
  }
  return message;
}

}  // namespace fakeqzone
