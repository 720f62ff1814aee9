#include "app/page_factory.h"

#include <exception>

#include "app/list_search.h"
#include "archive/archive_statistics.h"
#include "harvest/summary_values.h"
#include "service/quote.h"
#include "views/paginated_container.h"
#include "views/picture_wall_model.h"
#include "views/search_filter_model.h"
#include "views/summary_model.h"

namespace loomhaven {

namespace {

// The person filter's choices: the people of the lists, in their order.
std::vector<SearchFilterModel::Person> people_of(const StateSnapshot& lists) {
  std::vector<SearchFilterModel::Person> people;
  people.reserve(lists.friends.size());
  for (const UserPtr& user : lists.friends) {
    if (user) people.push_back({user->uin, user->username});
  }
  return people;
}

// Without network the avatars are the ones the archive keeps.
void show_kept_avatars(SummaryValues& values, const StateSnapshot& lists,
                       const PictureSources& pictures) {
  if (!pictures.avatar) return;
  if (lists.now_login_user) {
    values.avatar_url = pictures.avatar(lists.now_login_user->uin).toStdString();
  }
  for (std::size_t i = 0; i < values.ranking.size() && i < lists.most_interactive_user.size();
       ++i) {
    values.ranking[i].avatar_url =
        pictures.avatar(lists.most_interactive_user[i].uin).toStdString();
  }
}

}  // namespace

SummaryModel* PageFactory::make_summary(const std::shared_ptr<LoginScope>& scope) {
  const StateSnapshot lists = scope->state->snapshot();
  SummaryValues values = summarise(lists, services_.endpoints);
  show_kept_avatars(values, lists, scope->pictures);
  auto* model = new SummaryModel(std::move(values));
  model->set_years(posts_per_year(count_months(lists)));
  // Offline the quote request is refused at once, and the fallback quote shows quietly.
  work_.run_then(
      model,
      [this, scope] {
        return get_hitokoto(scope->http(services_.http), services_.endpoints, &scope->cancel);
      },
      [](SummaryModel& summary, const Quote& quote) { summary.set_quote(quote); }, &scope->cancel);
  return model;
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
      *view, lists, list.cards == CardKind::user,
      [search](const MessageFilter& filter) { return search->find(filter); },
      [](PaginatedContainer& page, const std::vector<ListRecord>& found) {
        page.show_records(std::make_shared<const std::vector<ListRecord>>(found));
      },
      scope);
  warm_up(std::move(search), scope);
  return view;
}

PictureWallModel* PageFactory::make_pictures(const std::shared_ptr<LoginScope>& scope) {
  const StateSnapshot lists = scope->state->snapshot();
  auto* wall = new PictureWallModel(lists.all_messages, scope->pictures);
  connect_image_actions(*wall->imageActions(), scope);
  auto search =
      std::make_shared<ListSearch>([scope] { return scope->message_search(); }, lists.all_messages);
  attach_search(
      *wall, lists, false,
      [search](const MessageFilter& filter) { return search->find_messages(filter); },
      [](PictureWallModel& page, const std::vector<MessagePtr>& found) {
        page.show_messages(found);
      },
      scope);
  warm_up(std::move(search), scope);
  return wall;
}

void PageFactory::warm_up(std::shared_ptr<ListSearch> search,
                          const std::shared_ptr<LoginScope>& scope) {
  work_.run([search = std::move(search)] { search->warm_up(); }, &scope->cancel);
}

template <class Page, class Find, class Show>
void PageFactory::attach_search(Page& page, const StateSnapshot& lists, bool text_only, Find find,
                                Show show, const std::shared_ptr<LoginScope>& scope) {
  auto* bar = new SearchFilterModel(people_of(lists), text_only, status_);
  page.set_search(bar);
  bar->on_search = [this, target = &page, find, show, scope](const MessageFilter& filter,
                                                             std::uint64_t ticket) {
    work_.run_then(
        target, [find, filter] { return find(filter); },
        [show, ticket](Page& done, const auto& found) {
          if (done.search()->accept(ticket, found.size())) show(done, found);
        },
        &scope->cancel);
  };
  bar->on_clear = [target = &page] { target->show_all(); };
}

void PageFactory::connect_image_actions(ImageActions& actions,
                                        const std::shared_ptr<LoginScope>& scope) {
  actions.on_save = [this, scope](const std::string& url, const std::string& name) {
    exports_.save_picture(url, name, scope);
  };
}

}  // namespace loomhaven
