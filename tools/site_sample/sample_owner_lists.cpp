// The sample account's own post list and guestbook: posts spread over the same years as the
// feed, with pictures (one of them never written, one post counting more than it was sent),
// private ones, forwards, places, devices and comment threads; guestbook messages from the
// friends and from a stranger without an avatar, some private, some with the owner's replies.
#include <algorithm>
#include <array>
#include <string>

#include "fakeqzone/pictures.h"
#include "files/picture_name.h"
#include "site_sample/sample_draws.h"
#include "site_sample/site_sample.h"
#include "sources/service_time.h"

namespace site_sample {

namespace {

using loomhaven::DateTime;
using loomhaven::site::SitePerson;
namespace sources = loomhaven::sources;

// Picked by a draw modulo the array's size, so adding or removing an entry changes the texts of
// existing sample items too.
constexpr std::array<std::string_view, 12> post_words{
    "整理旧照片", "早起跑步", "咖啡", "新的一年",   "搬家了",     "第一次做饭",
    "看海",       "毕业啦",   "春天", "写了一首诗", "and a walk", "晚安"};
constexpr std::array<std::string_view, 4> places{"上海 · 外滩", "杭州西湖", "北京", "家里"};
constexpr std::array<std::string_view, 3> devices{"iPhone 15", "Android", "QQ空间网页版"};

// Joins one to four picks. Their number comes from `salt` and the picks from salt + 1 up to salt +
// 4, so one call takes up to five salts in a row; the same item and salt give the same text in
// each run.
std::string words_for(std::size_t i, std::uint32_t salt) {
  std::string text;
  const std::size_t parts = 1 + mix(i, salt) % 4;
  for (std::size_t p = 0; p < parts; ++p) {
    if (p > 0) text += "，";
    text += post_words[mix(i, salt + 1 + static_cast<std::uint32_t>(p)) % post_words.size()];
  }
  return text;
}

// Newest first, going back from the end of 2024 over about twelve years, as the feed does.
std::vector<std::int64_t> times_back(std::size_t count, std::uint32_t salt) {
  std::vector<std::int64_t> times;
  std::int64_t at = sources::unix_seconds_of_service_time(DateTime{2024, 12, 30, 22, 15, 0, 0});
  // The divisor is at least 1, so that a count of 0 does not divide by zero. For 12 items the mean
  // step is 31536000 seconds, a year of 365 days.
  const std::int64_t mean_step =
      12LL * 365 * 86400 / static_cast<std::int64_t>(std::max<std::size_t>(count, 1));
  for (std::size_t i = 0; i < count; ++i) {
    times.push_back(at);
    // Half the mean step plus 0 to 99 hundredths of it: with a mean of a year, from 0.5 to 1.49
    // years, so the steps average close to the mean. The product is formed in 64 bits before the
    // division.
    at -= mean_step / 2 + mean_step * (mix(i, salt) % 100) / 100;
  }
  return times;
}

// The post's and the picture's numbers are both in the address, so no two sample pictures share
// one.
sources::PostPicture sample_picture(std::size_t post, std::size_t k) {
  const std::string base =
      "https://pictures.example/sample/" + std::to_string(post) + "/" + std::to_string(k) + "/";
  return {base + "l.jpg", base + "b.jpg", base + "m.jpg", base + "s.jpg", std::to_string(k)};
}

// `people` must not be empty, as authors are picked modulo its size. Comment c comes 600 * (c + 1)
// seconds after the post and reply r 60 * (r + 1) seconds after its comment: the second comment is
// at +1200 and its replies at +1260 and +1320, before the third at +1800.
std::vector<sources::PostComment> comments_for(std::size_t i, std::int64_t created,
                                               const SitePerson& owner,
                                               const std::vector<SitePerson>& people) {
  std::vector<sources::PostComment> comments;
  const std::size_t count = mix(i, 41) % 4;
  for (std::size_t c = 0; c < count; ++c) {
    const SitePerson& by = people[mix(i, 43 + static_cast<std::uint32_t>(c)) % people.size()];
    sources::PostComment comment{"c" + std::to_string(c),
                                 by.uin,
                                 by.username,
                                 created + 600 * static_cast<std::int64_t>(c + 1),
                                 "评论：" + words_for(i, 47 + static_cast<std::uint32_t>(c)),
                                 {}};
    const std::size_t replies = mix(i, 53 + static_cast<std::uint32_t>(c)) % 3;
    for (std::size_t r = 0; r < replies; ++r) {
      // At most two replies: the owner's first, then the commenter's.
      const SitePerson& replier = r % 2 == 0 ? owner : by;
      comment.replies.push_back({"r" + std::to_string(r),
                                 replier.uin,
                                 replier.username,
                                 comment.time + 60 * static_cast<std::int64_t>(r + 1),
                                 "回复 " + by.username + "：谢谢",
                                 {}});
    }
    comments.push_back(std::move(comment));
  }
  return comments;
}

// For the same people and picture options, the number of posts changes only the times of post i
// and its comments, not its texts, flags or pictures, since the draws take just i and a salt.
std::vector<sources::Post> sample_posts(const std::filesystem::path& folder,
                                        const SampleOptions& options, const SitePerson& owner,
                                        const std::vector<SitePerson>& people) {
  std::vector<sources::Post> posts;
  posts.reserve(options.posts);
  const std::vector<std::int64_t> times = times_back(options.posts, 31);
  for (std::size_t i = 0; i < options.posts; ++i) {
    sources::Post post;
    post.tid = "sample-post-" + std::to_string(i);
    post.uin = owner.uin;
    post.name = owner.username;
    post.created = times[i];
    post.content = "全部说说：" + words_for(i, 33) + " #" + std::to_string(i);
    if (mix(i, 35) % 6 == 0) post.content += "\n第二行：" + words_for(i, 37);
    post.is_private = mix(i, 39) % 7 == 0;
    if (mix(i, 57) % 4 == 0) post.location = places[mix(i, 59) % places.size()];
    if (mix(i, 61) % 3 == 0) post.device = devices[mix(i, 63) % devices.size()];
    if (mix(i, 65) % 11 == 0) {
      const SitePerson& from = people[mix(i, 67) % people.size()];
      post.forward = sources::PostForward{from.uin, from.username, "原文：" + words_for(i, 69)};
      if (mix(i, 71) % 2 == 0) post.content.clear();
    }
    // Set after a forward may have cleared the content, so the phrase survives; it takes at least
    // 8 posts to appear.
    if (i == 7) post.content = "翻到一段" + std::string{post_list_phrase} + "，记下来";
    if (i == 9) post.content = "<script>alert('post')</script> & \"引号\" 仍是文字";
    // The test for 0 comes first, as the modulo would otherwise divide by zero.
    if (options.picture_every > 0 && i % options.picture_every == 0) {
      const std::size_t count = 1 + mix(i, 73) % 4;
      for (std::size_t k = 0; k < count; ++k) {
        post.pictures.push_back(sample_picture(i, k));
        // The picture is already in the post by now, so the post refers to a file that is not on
        // disk. With picture_every 4 it is the first picture of post 4.
        if (i == options.picture_every && k == 0) continue;  // one picture stays missing
        // With at most four pictures a post, i * 10 + k gives each its own key (post 12, picture
        // 2: 900122). The offset keeps them apart from the feed's pictures, whose keys are the
        // message numbers, for up to 900000 messages.
        write_bytes(folder / "images" / loomhaven::picture_file_name(post.pictures.back().largest),
                    fakeqzone::keyed_png(static_cast<std::uint32_t>(900000 + i * 10 + k),
                                         options.picture_size));
      }
    }
    post.picture_total = static_cast<std::int64_t>(post.pictures.size());
    if (i == 2 * options.picture_every) post.picture_total += 3;  // the service sent nine
    post.comments = comments_for(i, post.created, owner, people);
    post.comment_count = static_cast<std::int64_t>(post.comments.size());
    post.forward_count = mix(i, 75) % 3;
    posts.push_back(std::move(post));
  }
  return posts;
}

std::vector<sources::GuestbookMessage> sample_guestbook(const SampleOptions& options,
                                                        const SitePerson& owner,
                                                        const std::vector<SitePerson>& people) {
  // Someone met nowhere else, whose avatar was never saved.
  const SitePerson stranger{"30001", "路过的访客", ""};
  std::vector<sources::GuestbookMessage> messages;
  messages.reserve(options.guestbook);
  const std::vector<std::int64_t> times = times_back(options.guestbook, 81);
  for (std::size_t j = 0; j < options.guestbook; ++j) {
    // Messages 4, 13, 22 and so on are the stranger's; the others need a `people` that is not
    // empty.
    const SitePerson& by = j % 9 == 4 ? stranger : people[mix(j, 83) % people.size()];
    sources::GuestbookMessage m;
    m.id = "sample-guestbook-" + std::to_string(j);
    m.uin = by.uin;
    m.name = by.username;
    m.time = times[j];
    m.content = by.username + " 的留言：" + words_for(j, 85) + " #" + std::to_string(j);
    m.is_private = mix(j, 87) % 5 == 0;
    if (mix(j, 89) % 3 == 0) {
      m.replies.push_back({owner.uin, owner.username, m.time + 3600, "谢谢你来看我！"});
    }
    messages.push_back(std::move(m));
  }
  return messages;
}

}  // namespace

// A list asked for with 0 items leaves both itself and its figures unassigned, rather than
// assigned and empty.
sources::SourceLists make_owner_lists(const std::filesystem::path& account_folder,
                                      const SampleOptions& options, const SitePerson& owner,
                                      const std::vector<SitePerson>& people) {
  sources::SourceLists lists;
  if (options.posts > 0) {
    lists.posts = sample_posts(account_folder, options, owner, people);
    sources::SourceFigures figures;
    figures.held = static_cast<std::int64_t>(lists.posts->size());
    figures.service_total = figures.held + 2;  // two the walk has not reached
    for (const sources::Post& post : *lists.posts) {
      // Taken from the posts, not from the disk: the picture never written is held too. Where the
      // list reaches the post with the extra 3, the counted figure is larger than the held one.
      figures.pictures_held += static_cast<std::int64_t>(post.pictures.size());
      figures.pictures_counted += post.picture_total;
    }
    lists.posts_figures = figures;
  }
  if (options.guestbook > 0) {
    lists.guestbook = sample_guestbook(options, owner, people);
    sources::SourceFigures figures;
    figures.held = static_cast<std::int64_t>(lists.guestbook->size());
    figures.service_total = figures.held;
    lists.guestbook_figures = figures;
  }
  return lists;
}

}  // namespace site_sample
