/*
 * Supplies the phrases of posts and comments and builds texts in two forms at once: as sent, with
 * markup, and as read. A text is put together by plain, mention and emoji, which all go through
 * add, so the two forms and the list of pieces stay in step. cut needs the pieces to shorten a
 * text without splitting markup.
 */
#include "fakeqzone/post_text.h"

#include <array>

#include "model/utf8.h"

namespace fakeqzone {

namespace {

// Some entries hold raw &, < and quotes, so code that puts them into HTML has to escape them.
// Adding, removing or moving an entry in a bank changes the texts existing seeds give.
constexpr std::array<std::string_view, 12> short_texts = {
    "今天终于把房间收拾干净了 🧹",
    "路过一家小店，买了一束向日葵 🌻",
    "新买的耳机音质 & 降噪都很棒",
    "<script>不是代码</script>，只是一句话",
    "\"晚安\"说了三遍还没睡",
    "周五的晚上适合看电影 🎬",
    "It's raining again... 🌧️",
    "今天的夕阳好美，拍了好多张",
    "学会了一道新菜：番茄炒蛋 🍅",
    "跑步打卡第 30 天 🏃",
    "1 < 2 且 3 > 2，数学真简单",
    "好久没更新了，大家还好吗？",
};

// A long post is several of these in a row.
constexpr std::array<std::string_view, 10> long_sentences = {
    "这个周末和几个老同学约着去了趟郊外，天气出奇地好，风也不大。",
    "我们沿着小河一直走，走到一座旧石桥边上，坐下来聊了很久很久。",
    "聊起上学时候的事情，谁当年暗恋谁，谁又在考试前夜通宵，笑得肚子疼。",
    "后来太阳慢慢落下去，河面上全是金色的光，大家都拿出手机拍个不停。",
    "回来的路上有点堵车，不过车里一直在放老歌，一点都不觉得无聊 🎵",
    "突然觉得，长大以后能这样无所事事地待一整天，真的是很奢侈的事情。",
    "希望下一次见面不要再隔三年了，也希望大家都能健健康康、平平安安。",
    "顺便记一下：那家农家乐的土鸡汤 & 手擀面真的很好吃，下次还要去！",
    "晚上到家已经十点多了，洗完澡躺在床上，把今天的照片一张张翻了一遍。",
    "写到这里才发现已经写了这么多字，就当是给未来的自己留个纪念吧 ✨",
};

constexpr std::array<std::string_view, 5> forward_remarks = {
    "转给大家看看", "说得太对了 👍", "", "马住", "哈哈哈哈笑死我了",
};

constexpr std::array<std::string_view, 8> comment_texts = {
    "沙发！",     "好看 😍",       "羡慕了", "下次带上我 & 我朋友",
    "哈哈哈哈哈", "这是哪里呀？", "<3 <3",  "赞",
};

constexpr std::array<std::string_view, 4> owner_replies = {
    "谢谢～",
    "下次一起！",
    "哈哈是的",
    "在市中心那边 📍",
};

constexpr std::array<std::string_view, 6> devices = {
    "", "iPhone 15 Pro", "HUAWEI Mate 60", "小米14", "QQ空间网页版", "iPad",
};

constexpr std::array<std::string_view, 4> places = {
    "北京市·朝阳区",
    "上海市·外滩",
    "杭州·西湖",
    "成都·春熙路",
};

// The remainder makes any number valid: 30 in a bank of 12 picks entry 6.
template <std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& bank, std::uint64_t number) {
  return bank[number % N];
}

}  // namespace

// The views point at string literals and stay valid for the whole run. The empty view at the end
// is for a value outside the enum.
std::string_view words(Words bank, std::uint64_t number) {
  switch (bank) {
    case Words::short_text:
      return pick(short_texts, number);
    case Words::long_sentence:
      return pick(long_sentences, number);
    case Words::forward_remark:
      return pick(forward_remarks, number);
    case Words::comment:
      return pick(comment_texts, number);
    case Words::owner_reply:
      return pick(owner_replies, number);
    case Words::device:
      return pick(devices, number);
    case Words::place:
      return pick(places, number);
  }
  return {};
}

// Both strings are extended before the piece is moved into the list; after the move its texts
// could no longer be relied on.
void PostText::add(Piece piece) {
  sent += piece.sent;
  read += piece.read;
  pieces.push_back(std::move(piece));
}

void PostText::plain(std::string_view text) { add({std::string{text}, std::string{text}, true}); }

// The two forms differ here: the markup carries the account number, while the reader sees only "@"
// and the name. Not cuttable, since half of the markup would mean nothing.
void PostText::mention(const Person& who) {
  add({"@{uin:" + who.uin + ",nick:" + who.name + ",who:1}", "@" + who.name, false});
}

// Codes run from e100 to e399, so an emoji always counts as 13 characters. It reads the same as it
// is sent.
void PostText::emoji(std::uint64_t number) {
  const std::string code = "[em]e" + std::to_string(100 + number % 300) + "[/em]";
  add({code, code, false});
}

// Counts decoded characters of the sent form, not bytes; a Chinese character is one, not three.
std::size_t PostText::characters() const { return loomhaven::utf8::decode(sent).size(); }

// Takes whole pieces while they fit and stops at the first that does not. A plain piece is cut to
// the room left; a mention or emoji is dropped whole, so the result can be shorter than `limit`:
// with limit 10, 8 plain characters and an emoji give 8.
PostText PostText::cut(std::size_t limit) const {
  PostText out;
  std::size_t used = 0;
  for (const Piece& piece : pieces) {
    const std::u32string characters = loomhaven::utf8::decode(piece.sent);
    if (used + characters.size() <= limit) {
      out.add(piece);
      used += characters.size();
      continue;
    }
    // `used` never exceeds `limit`, so the subtraction cannot wrap.
    if (piece.cuttable) out.plain(loomhaven::utf8::encode(characters.substr(0, limit - used)));
    break;
  }
  return out;
}

}  // namespace fakeqzone
