#include "app/page_factory.h"

#include <QBuffer>
#include <exception>
#include <unordered_set>

#include "app/list_search.h"
#include "app/page_search.h"
#include "archive/archive_statistics.h"
#include "archive/held_lists.h"
#include "archive/list_completeness.h"
#include "archive/local_pictures.h"
#include "archive/source_store.h"
#include "harvest/summary_values.h"
#include "memories/on_this_day.h"
#include "memories/owner_history.h"
#include "memories/review_image.h"
#include "memories/wall_pictures.h"
#include "memories/year_review.h"
#include "service/quote.h"
#include "views/completeness_rows.h"
#include "views/owner_list_page.h"
#include "views/paginated_container.h"
#include "views/picture_wall_model.h"
#include "views/qt_text.h"
#include "views/search_filter_model.h"
#include "views/summary_model.h"

namespace loomhaven {

// What the summary's memories are made from: the lists as the summary saw them, with the
// owner's posts and guestbook when the archive holds them, the items that point into them,
// and 那年今日 of the day the summary opened.
struct Memories {
  StateSnapshot lists;
  memories::MemoryItems items;
  memories::OnThisDay today;
  // With the owner's lists: the posts per year they give, for the chart.
  std::optional<std::vector<YearPosts>> owner_years;
};

namespace {

// The person filter's choices: the people of the lists, in their order.
std::vector<SearchFilterModel::Person> people_of(const StateSnapshot& lists) {
  std::vector<SearchFilterModel::Person> people;
  people.reserve(lists.friends.size());
  for (const UserPtr& user : lists.friends) {
    // A null entry is skipped, so the choices can be fewer than the friends.
    if (user) people.push_back({user->uin, user->username});
  }
  return people;
}

// Without network the avatars are the ones the archive keeps.
void show_kept_avatars(SummaryValues& values, const StateSnapshot& lists,
                       const PictureSources& pictures) {
  // Without an avatar lookup the addresses that summarise() filled in stay as they are.
  if (!pictures.avatar) return;
  if (lists.now_login_user) {
    values.avatar_url = pictures.avatar(lists.now_login_user->uin).toStdString();
  }
  // Row i of the ranking is taken to be user i of most_interactive_user, so both must keep the
  // same order. The shorter one sets the bound: with 3 rows and 10 users, only users 0 to 2 are
  // looked up.
  for (std::size_t i = 0; i < values.ranking.size() && i < lists.most_interactive_user.size();
       ++i) {
    values.ranking[i].avatar_url =
        pictures.avatar(lists.most_interactive_user[i].uin).toStdString();
  }
}

std::shared_ptr<const Memories> gather_memories(const StateSnapshot& feed,
                                                const sources::SourceLists& owner,
                                                const DateTime& now) {
  auto gathered = std::make_shared<Memories>();
  gathered->lists = memories::with_owner_lists(feed, owner);
  if (!owner.empty()) gathered->owner_years = posts_per_year(count_months(gathered->lists));
  gathered->items = memories::memory_items(gathered->lists);
  gathered->today = memories::on_this_day(gathered->items, now);
  return gathered;
}

}  // namespace

// Runs once the gathered items are back, and gives the summary its card, the years that have a
// review, the reason when there is none, and a function that makes a year's page only when that
// year is opened.
void PageFactory::add_memories(SummaryModel& summary, const std::shared_ptr<const Memories>& m,
                               const std::shared_ptr<LoginScope>& scope) {
  auto* card = new OnThisDayModel(m->today, m->lists, services_.endpoints.placeholder_avatar,
                                  scope->pictures);
  const auto reason = memories::no_review_reason(m->items);
  const std::string owner = m->lists.now_login_user ? m->lists.now_login_user->uin : "";
  const std::string folder = m->lists.save_path;
  // Captures `m` and the scope by shared pointer: a year may be opened long after this method has
  // returned, and the items and lists it reads must still exist then.
  auto make_review = [this, m, scope, owner, folder](int year) -> YearReviewModel* {
    const auto held = [&folder](const memories::MemoryItem& item) {
      // A picture counts as held only if its file is found in the account's folder.
      return local_picture(folder, item.picture).has_value();
    };
    const auto review = memories::year_review(m->items, year, owner, held);
    // A year without a review yields no page, so the caller has to expect null.
    if (!review) return nullptr;
    auto* page = new YearReviewModel(*review, m->lists, services_.endpoints, scope->pictures);
    page->on_save_image = [this, scope, owner, folder](const QImage& image, int shown_year) {
      save_review_image(image, owner, folder, shown_year, scope);
    };
    return page;
  };
  summary.set_memories(card, memories::review_years(m->items),
                       reason ? to_qstring(*reason) : QString{}, std::move(make_review));
}

// Works in two steps inside one background job: the image is encoded to PNG in memory, then
// written to the account's folder. Nothing is written if the encoding fails. The image and the
// texts are captured by value, since the job can outlast the page that asked.
void PageFactory::save_review_image(const QImage& image, const std::string& owner,
                                    const std::string& folder, int year,
                                    const std::shared_ptr<LoginScope>& scope) {
  if (folder.empty()) {
    status_.log("没有账号文件夹，年度回顾的图片无处保存", status::error);
    return;
  }
  work_.run(
      [this, image, owner, folder, year] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
          status_.log("年度回顾的图片未能生成", status::error);
          return;
        }
        // A failed write is turned into a status message here, so the exception does not leave the
        // job.
        try {
          const auto file = memories::save_review_image(
              folder, owner, year,
              std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
          status_.log("年度回顾已保存为图片：" + file.string(), status::success);
        } catch (const std::exception& error) {
          status_.log(std::string("年度回顾的图片未能保存：") + error.what(), status::error);
        }
      },
      &scope->cancel);
}

SummaryModel* PageFactory::make_summary(const std::shared_ptr<LoginScope>& scope) {
  const StateSnapshot lists = scope->state->snapshot();
  SummaryValues values = summarise(lists, services_.endpoints);
  show_kept_avatars(values, lists, scope->pictures);
  auto* model = new SummaryModel(std::move(values));
  model->set_years(posts_per_year(count_months(lists)));
  // The owner's lists are read and the items memories count gathered off the UI thread, for
  // the counts, the chart, the card and the years.
  work_.run_then(
      model,
      [lists, scope, now = system_clock().now_local()] {
        return gather_memories(lists, scope->owner_lists(lists.save_path), now);
      },
      [this, scope](SummaryModel& summary, const std::shared_ptr<const Memories>& gathered) {
        if (gathered->owner_years) {
          SummaryValues merged = summarise(gathered->lists, services_.endpoints);
          show_kept_avatars(merged, gathered->lists, scope->pictures);
          summary.set_values(std::move(merged));
          summary.set_years(*gathered->owner_years);
        }
        add_memories(summary, gathered, scope);
      },
      &scope->cancel);
  // Offline the quote request is refused at once, and the fallback quote shows quietly.
  work_.run_then(
      model,
      [this, scope] {
        return get_hitokoto(scope->http(services_.http), services_.endpoints, &scope->cancel);
      },
      [](SummaryModel& summary, const Quote& quote) { summary.set_quote(quote); }, &scope->cancel);
  show_completeness(*model, scope);
  return model;
}

void PageFactory::show_completeness(SummaryModel& summary,
                                    const std::shared_ptr<LoginScope>& scope) {
  work_.run_then(
      &summary,
      [access = scope->owner_archive()] {
        try {
          return access->read([](Archive& archive) { return list_completeness(archive); });
        } catch (const std::exception&) {
          return std::vector<ListCompleteness>{};  // no archive: no figures to show
        }
      },
      [](SummaryModel& shown, const std::vector<ListCompleteness>& lists) {
        shown.set_completeness(completeness_entries(lists));
      },
      &scope->cancel);
}

PaginatedContainer* PageFactory::make_list(const ResultList& list,
                                           const std::shared_ptr<LoginScope>& scope) {
  const StateSnapshot lists = scope->state->snapshot();
  auto records = std::make_shared<const std::vector<ListRecord>>(list.records(lists));
  auto* view = new PaginatedContainer(list, std::move(records), status_,
                                      services_.endpoints.placeholder_avatar, scope->pictures);
  connect_image_actions(*view->imageActions(), scope);
  view->on_export = [this, view, scope](ExportFormat format) {
    exports_.start(*view, format, scope);
  };
  std::shared_ptr<ListSearch> search;
  if (list.cards == CardKind::user) {
    search = std::make_shared<ListSearch>(lists.friends);
  } else {
    std::vector<MessagePtr> messages;
    for (const ListRecord& record : *view->records()) {
      if (const auto* m = std::get_if<MessagePtr>(&record)) messages.push_back(*m);
    }
    search = std::make_shared<ListSearch>([scope] { return scope->message_search(); },
                                          std::move(messages));
  }
  attach_search(
      *view, people_of(lists), list.cards == CardKind::user,
      [search](const MessageFilter& filter) { return search->find(filter); },
      [](PaginatedContainer& page, const std::vector<ListRecord>& found) {
        page.show_records(std::make_shared<const std::vector<ListRecord>>(found));
      },
      scope);
  warm_up(std::move(search), scope);
  return view;
}

namespace {

// What a search of the wall found: the feed's messages, and the owner's posts by tid.
struct WallFound {
  std::vector<MessagePtr> messages;
  std::unordered_set<std::string> post_tids;
  std::size_t size() const { return messages.size() + post_tids.size(); }
};

}  // namespace

PictureWallModel* PageFactory::make_pictures(const std::shared_ptr<LoginScope>& scope) {
  const StateSnapshot lists = scope->state->snapshot();
  // The feed's pictures at once; the posts' join them once read off the UI thread.
  auto* wall =
      new PictureWallModel(memories::wall_pictures(lists, {}), lists.save_path, scope->pictures);
  connect_image_actions(*wall->imageActions(), scope);
  const std::shared_ptr<ArchiveAccess> access = scope->owner_archive();
  work_.run_then(
      wall,
      [access, lists] {
        sources::SourceLists owner;
        try {
          owner.posts = access->read([](Archive& archive) {
            return SourceStore(archive, 0).walked(sources::SourceKey::posts)
                       ? std::optional(all_held_posts_without_threads(archive))
                       : std::nullopt;
          });
        } catch (const std::exception&) {
          // No archive: the feed's pictures alone.
        }
        return std::make_shared<const std::vector<memories::WallPicture>>(
            memories::wall_pictures(lists, owner));
      },
      [](PictureWallModel& shown,
         const std::shared_ptr<const std::vector<memories::WallPicture>>& pictures) {
        shown.set_pictures(*pictures);
      },
      &scope->cancel);
  auto search =
      std::make_shared<ListSearch>([scope] { return scope->message_search(); }, lists.all_messages);
  attach_search(
      *wall, people_of(lists), false,
      [search, access](const MessageFilter& filter) {
        WallFound found{search->find_messages(filter), {}};
        try {
          access->use([&](Archive& archive) {
            for (const sources::Post& post : held_posts_at(
                     archive, find_held_rows(archive, sources::SourceKey::posts, filter))) {
              found.post_tids.insert(post.tid);
            }
          });
        } catch (const std::exception&) {
          // No archive: the feed's pictures alone were searched.
        }
        return found;
      },
      [](PictureWallModel& page, const WallFound& found) {
        page.show_found(found.messages, found.post_tids);
      },
      scope);
  warm_up(std::move(search), scope);
  return wall;
}

void PageFactory::warm_up(std::shared_ptr<ListSearch> search,
                          const std::shared_ptr<LoginScope>& scope) {
  work_.run([search = std::move(search)] { search->warm_up(); }, &scope->cancel);
}

void PageFactory::connect_image_actions(ImageActions& actions,
                                        const std::shared_ptr<LoginScope>& scope) {
  // Bound to the scope the page was built for, so a save pressed on an old page is not made under
  // a later login.
  actions.on_save = [this, scope](const std::string& url, const std::string& name) {
    exports_.save_picture(url, name, scope);
  };
}

}  // namespace loomhaven
