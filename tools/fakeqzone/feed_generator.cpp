#include "fakeqzone/feed_generator.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "fakeqzone/account_draws.h"

namespace fakeqzone {

namespace {

// U+00A0 in these texts stands for a "&nbsp;" in the markup.
constexpr std::array<std::string_view, 16> phrases = {
    "今天天气真好，出去走走 🌞",
    "周末和朋友去爬山\u00A0⛰️ 累并快乐着",
    "咖啡 & 蛋糕 = 完美的下午 ☕🍰",
    "<b>这不是标签</b>",
    "It's a \"good\" day",
    "考试终于结束了！！！😭😭",
    "新年快乐🎉 万事如意",
    "听了一晚上的歌 🎧",
    "加班到十点，回家路上看到了月亮 🌙",
    "猫咪今天又把杯子推下桌了 🐱",
    "第一次做饭，居然没有糊",
    "生日快乐呀 🎂",
    "这本书推荐给大家：《小王子》",
    "下雨天和火锅更配哦\u00A0🍲",
    "Good night, 晚安 ✨",
    "旅行的意义是什么呢？",
};

// The array sizes are written out: a removed entry without a smaller size would leave an empty
// text at the end that draws can still pick.
constexpr std::array<std::string_view, 6> replies = {
    "哈哈哈", "好羡慕 😍", "赞👍", "同意！", "下次一起去", "说得对 & 有道理",
};

// The feed prints the year only for earlier years. `separator` goes between date and clock.
// Read at a given minute, recent items are printed relative to it.
std::string time_text(long long minutes, std::string_view separator,
                      std::optional<long long> read_at) {
  const CivilTime t = civil_from_minutes(minutes);
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02u:%02u", t.hour, t.minute);
  // An item newer than the reading time is printed in full, as is one from two or more days before
  // it.
  if (read_at && *read_at >= minutes) {
    const long long ago = *read_at - minutes;
    const long long day = minutes / 1440;
    const long long today = *read_at / 1440;
    if (ago < 1) return "刚刚";
    // Tested before the calendar day, so an item of 23:50 read at 00:10 says "20分钟前" and not "昨天".
    if (ago < 60) return std::to_string(ago) + "分钟前";
    if (day == today) return "今天" + std::string(separator) + clock;
    if (day + 1 == today) return "昨天" + std::string(separator) + clock;
  }
  std::string out;
  if (t.year != newest_year) out += std::to_string(t.year) + "年";
  out += std::to_string(t.month) + "月" + std::to_string(t.day) + "日";
  out += separator;
  out += clock;
  return out;
}

// The day alone, as the feed prints some old items.
std::string date_text(long long minutes) {
  const CivilTime t = civil_from_minutes(minutes);
  std::string out;
  if (t.year != newest_year) out += std::to_string(t.year) + "年";
  return out + std::to_string(t.month) + "月" + std::to_string(t.day) + "日";
}

// Works on source text that is not yet escaped; a second pass would turn "&amp;" into "&amp;amp;".
// Apostrophes stay as they are, which is enough because attribute() puts its values in double
// quotes.
std::string html_escape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (text.substr(i, 2) == "\u00A0") {
      out += "&nbsp;";
      // The no-break space is two bytes in UTF-8, so the second one is skipped here.
      ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// What an HTML reader gives for the escaped text, after the no-break spaces became blanks.
std::string as_read(std::string_view text) {
  // Takes the unescaped source, not the HTML: parsing undoes html_escape(), so only the no-break
  // spaces remain to be changed.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "\u00A0") {
      out.push_back(' ');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

FeedOwnPost own_text(std::string text) {
  FeedOwnPost post;
  post.text = std::move(text);
  return post;
}

FeedOwnPost own_forward(std::string text, const Person& from) {
  FeedOwnPost post = own_text(std::move(text));
  post.forward = true;
  post.forwarded_uin = from.uin;
  post.forwarded_name = from.name;
  return post;
}

std::string attribute(std::string_view value) { return "\"" + html_escape(value) + "\""; }

}  // namespace

struct FeedGenerator::Plan {
  FakeQzone::Item item;
  std::string content_source;  // may hold U+00A0
  std::string time_html;
  std::string comment_html;
  long long minutes = 0;
  std::optional<FeedOwnPost> own_post;
};

FeedGenerator::FeedGenerator(std::uint32_t seed, std::string owner_uin, std::string nick,
                             std::string origin)
    : seed_(seed),
      owner_uin_(std::move(owner_uin)),
      nick_(std::move(nick)),
      origin_(std::move(origin)) {}

bool FeedGenerator::sent_twice(int index) const {
  // Never at a multiple of 50: on the two sides of a page's edge, nothing could tell the
  // second from the first shown again because the feed moved on.
  return repeats_ && index > 0 && index % 50 != 0 && draw(seed_, index, 14) % 30 == 0;
}

FeedGenerator::Plan FeedGenerator::plan(int index) const {
  if (sent_twice(index)) return plan(index - 1);
  Plan p;
  FakeQzone::Item& item = p.item;
  // With repeats, a third of the texts are said again: by the same person on other days,
  // by others in the same words.
  const bool numbered = !repeats_ || draw(seed_, index, 13) % 3 != 0;
  const std::string number = numbered ? "（" + std::to_string(index) + "）" : "";
  const std::string phrase{phrases[draw(seed_, index, 1) % phrases.size()]};
  const Person author = friend_of(seed_, pick_friend(seed_, index, 2));
  const Person other = friend_of(seed_, pick_friend(seed_, index, 4));
  const auto kind = draw(seed_, index, 6) % 100;
  item.has_author = draw(seed_, index, 7) % 25 != 0;

  if (!item.has_author) {
    p.content_source = "系统通知：" + phrase + number;
  } else if (kind < 20) {
    item.author_uin = author.uin;
    item.author_name = author.name;
    p.content_source = author.name + " 在 " + nick_ + " 的空间留言：" + phrase + number;
  } else if (kind < 35) {
    const bool by_owner = kind % 2 == 0;
    item.author_uin = by_owner ? owner_uin_ : author.uin;
    item.author_name = by_owner ? nick_ : author.name;
    p.content_source = "转发 " + other.name + " 的说说：" + phrase + number;
    if (by_owner) p.own_post = own_forward(as_read(phrase + number), other);
  } else if (kind < 70) {
    item.author_uin = owner_uin_;
    item.author_name = nick_;
    p.content_source = nick_ + " ：" + phrase + number;
    p.own_post = own_text(as_read(phrase + number));
  } else {
    item.author_uin = author.uin;
    item.author_name = author.name;
    p.content_source = phrase + number;
  }
  item.content = as_read(p.content_source);

  p.minutes = published_minute(index);
  item.time_text = time_text(p.minutes, " ", read_at_);
  p.time_html = time_text(p.minutes, "&nbsp;", read_at_);
  if ((repeats_ || day_only_times_) && item.time_text == time_text(p.minutes, " ", std::nullopt)) {
    // Some old items are printed to the day only.
    if (draw(seed_, index, 15) % 20 == 0) item.time_text = p.time_html = date_text(p.minutes);
  }
  if (repeats_ && index % 40 == 17) {
    // The owner's check-in, every few days in the same words, printed with a time that
    // no reader knows: nothing but its place in the feed tells one from another.
    item.has_author = true;
    item.author_uin = owner_uin_;
    item.author_name = nick_;
    p.content_source = nick_ + " ：打卡";
    p.own_post = own_text("打卡");
    item.content = as_read(p.content_source);
    item.time_text = p.time_html = "很久以前";
  }

  if (draw(seed_, index, 9) % 10 < 3) {
    // With repeats, some addresses leave the scheme to the page ("//host/path").
    const bool scheme_relative = repeats_ && draw(seed_, index, 16) % 2 == 0;
    const std::string host = scheme_relative ? origin_.substr(origin_.find("//")) : origin_;
    item.picture_url = host + "/pic/" + std::to_string(index) +
                       (index % 2 == 0 ? ".jpg?x/m&ek=1&kp=1" : ".jpg!/m/?w=800");
  }
  if (p.own_post) p.own_post->has_picture = !item.picture_url.empty();
  if (draw(seed_, index, 10) % 4 == 0) {
    const std::string reply{replies[draw(seed_, index, 11) % replies.size()]};
    const std::string when = time_text(
        p.minutes + 5 + static_cast<long long>(draw(seed_, index, 12) % 600), " ", std::nullopt);
    item.comment_text = other.name + "：" + reply + " " + when;
    p.comment_html = "<div class=\"comments-content font-b\"><a class=\"nickname\">" +
                     html_escape(other.name) + "</a>：" + html_escape(reply) +
                     " <span class=\"ui-mr10 state\">" + when + "</span></div>";
  }
  return p;
}

long long FeedGenerator::published_minute(int index) const {
  // Has to follow the same rule as plan(), so that both copies share one minute.
  if (sent_twice(index)) return published_minute(index - 1);
  // Item i lies 180 * i to 180 * i + 119 minutes before newest_minute. Neighbours are thus at
  // least 61 minutes apart and the feed is strictly newest first, apart from items sent twice.
  return newest_minute - static_cast<long long>(index) * 180 -
         static_cast<long long>(draw(seed_, index, 8) % 120);
}

FakeQzone::Item FeedGenerator::item(int index) const { return plan(index).item; }

std::optional<FeedOwnPost> FeedGenerator::own_post(int index) const { return plan(index).own_post; }

std::string FeedGenerator::item_html(int index) const { return markup(plan(index)); }

std::string FeedGenerator::markup(const Plan& p) const {
  const FakeQzone::Item& item = p.item;
  const std::string avatar =
      item.has_author ? origin_ + "/g?b=qq&nk=" + item.author_uin + "&s=100" : origin_ + "/50";
  std::string html;
  html.reserve(1200);
  html += changed_markup_ ? "<li class=\"f-single f-s-s f-v2\">" : "<li class=\"f-single f-s-s\">";
  html += "<div class=\"f-single-head f-aside\">";
  html += "<div class=\"user-pto\"><a class=\"f-head\"><img src=" + attribute(avatar) +
          " alt=\"\"></a></div><div class=\"user-info\"><div class=\"f-nick\">";
  if (item.has_author) {
    html += "<a class=\"f-name q_namecard\" link=" + attribute("nameCard_" + item.author_uin) +
            " href=" + attribute(origin_ + "/" + item.author_uin + "/") + " target=\"_blank\">" +
            html_escape(item.author_name) + "</a>";
  }
  // time_html goes in unescaped because it may already hold "&nbsp;"; comment_html below was
  // likewise escaped when it was built.
  html += "</div>  <div class=\"info-detail\">" + p.time_html + "</div></div></div>";
  html += "<div class=\"f-single-content f-wrap\"><div class=\"f-info\">";
  html += "<p class=\"txt-box-title ellipsis-one\">" + html_escape(p.content_source) + "</p></div>";
  if (!item.picture_url.empty()) {
    html += "<div class=\"img-box\"><a class=\"img-item\" href=\"javascript:;\"><img src=" +
            attribute(item.picture_url) + "></a></div>";
  }
  html += "</div><div class=\"f-single-foot\">" + p.comment_html + "</div></li>";
  return html;
}

// Escapes in a single pass, so the backslashes it adds are not doubled. Bytes of multi-byte UTF-8
// characters never equal an ASCII character and pass through whole.
std::string script_escape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\x22";
        break;
      case '&':
        out += "\\x26";
        break;
      // Script strings in the answer are in single quotes, so a name like "O'Neil" would end its
      // string early without this.
      case '\'':
        out += "\\x27";
        break;
      case '<':
        out += "\\x3C";
        break;
      case '>':
        out += "\\x3E";
        break;
      case '/':
        out += "\\/";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string FeedGenerator::page(int offset, int count, int total) const {
  if (offset < 0) offset = 0;
  // Comparing with total - count avoids overflow in offset + count. Offset 95 with count 10 and
  // total 100 ends at 100 and gives five items; an offset beyond the total gives an empty page.
  const int end = count <= 0 ? offset : (offset > total - count ? total : offset + count);
  std::vector<int> indices;
  for (int i = offset; i < end; ++i) indices.push_back(i);
  return page_of(indices, end, end < total);
}

// The answer is a script call with unquoted keys and single-quoted strings, not JSON. end_offset
// is passed in because indices stop matching positions once items are added or deleted.
std::string FeedGenerator::page_of(const std::vector<int>& indices, int end_offset,
                                   bool more) const {
  std::string body = "_Callback({code:0,subcode:0,message:\"\",default:0,data:{main:{hasMoreFeeds:";
  body += more ? "true" : "false";
  body += ",attach:'offset=" + std::to_string(end_offset) + "',host_level:'0',dayspac:0},data:[";
  bool first = true;
  for (const int i : indices) {
    const Plan p = plan(i);
    const std::string uin = p.item.has_author ? p.item.author_uin : "0";
    if (!first) body += ",";
    first = false;
    body += "{appid:'311',typeid:'0',key:'";
    // Drawn from i itself, so an item sent twice has a key of its own although it shares the plan
    // of the one before.
    body += std::to_string(draw(seed_, i, 20) % 1000000007ull);
    body += "',flag:'0',ver:'1',abstime:'";
    // Seconds since 1970, exact to the minute even where the printed time shows only the day or
    // "很久以前".
    body += std::to_string(p.minutes * 60);
    body += "',uin:'" + uin + "',nickname:'";
    body += script_escape(p.item.author_name);
    body += "',html:'";
    // The second layer of escaping: a quote in a text is "&quot;" in the markup and "\x26quot;"
    // here.
    body += script_escape(markup(p));
    body += "',opuin:'" + uin + "',clscFold:'icenter_list_extend',rt_uin:'0',scope:'0'}";
  }
  body += "]}});";
  return body;
}

}  // namespace fakeqzone
