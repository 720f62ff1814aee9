#include "fakeqzone/fake_qzone.h"

#include <algorithm>

#include "fakeqzone/fake_state.h"
#include "fakeqzone/feed_generator.h"

namespace fakeqzone {

namespace {

constexpr int max_items = 100000;

std::string profile_path(const loomhaven::Endpoints& e) {
  return "/proxy/domain/" + e.profile_service_host + "/fcg-bin/fcg_get_vipinfo_mobile";
}

std::string feed_path(const loomhaven::Endpoints& e) {
  return "/proxy/domain/" + e.feed_service_host + "/cgi-bin/feeds/feeds2_html_pav_all";
}

// Collects the cookies of all headers named "cookie", compared in lower case; if a cookie name
// repeats, the later value wins.
RecordedRequest record_of(const WireRequest& wire) {
  RecordedRequest request{wire.path, wire.query, wire.headers, {}};
  for (const auto& [name, value] : wire.headers) {
    if (name != "cookie") continue;
    for (auto& [cookie, cookie_value] : parse_cookie_header(value)) {
      request.cookies[cookie] = std::move(cookie_value);
    }
  }
  return request;
}

Reply route(FakeState& state, const WireRequest& wire) {
  const RecordedRequest request = record_of(wire);
  std::string profile, feed, post_list, post_detail, guestbook;
  {
    const std::lock_guard lock{state.mutex};
    state.requests.push_back(request);
    profile = profile_path(state.endpoints);
    feed = feed_path(state.endpoints);
    post_list = post_list_path(state.endpoints);
    post_detail = post_detail_path(state.endpoints);
    guestbook = guestbook_path(state.endpoints);
  }
  if (wire.method != "GET") return text_reply(405, "text/plain; charset=utf-8", "GET only");
  if (request.path == "/ptqrshow") return answer_qr_show(state);
  if (request.path == "/ptqrlogin") return answer_qr_poll(state, request);
  if (request.path == "/check_sig") return answer_check_sig(state, request);
  if (request.path == profile) return answer_profile(state, request);
  if (request.path == feed) return answer_feed(state, request);
  if (request.path == post_list) return answer_post_list(state, request);
  if (request.path == post_detail) return answer_post_detail(state, request);
  if (request.path == guestbook) return answer_guestbook(state, request);
  return answer_static(state, request);
}

}  // namespace

FakeState::FakeState(Options opts)
    : options(std::move(opts)),
      endpoints(loomhaven::Endpoints::all_at("http://127.0.0.1")),
      server([this](const WireRequest& wire) { return route(*this, wire); }) {
  options.items = std::clamp(options.items, 0, max_items);
  options.guestbook = std::clamp(options.guestbook, 0, max_items);
}

// Built anew on each call, so changed options take effect with the next request.
FeedGenerator FakeState::generator() const {
  FeedGenerator made{options.seed, plain_account(), options.nick, origin};
  made.set_read_at(read_at_minute);
  made.set_repeats(options.repeats);
  made.set_changed_markup(options.changed_markup);
  return made;
}

std::vector<int> FakeState::feed_window(int offset, int count) const {
  std::vector<int> indices;
  if (offset < 0 || count <= 0) return indices;
  // The index at feed position `offset`: positions count the items above it that are not
  // deleted.
  int index = offset - added_on_top;
  // Each deleted index at or before the current one moves it down by one, which can bring the next
  // deleted one into reach. With 2 items added and -1 and 3 deleted, offset 1 starts at -1 and
  // moves to 0; the feed there reads -2, 0, 1, 2, 4.
  for (auto d = deleted.lower_bound(-added_on_top); d != deleted.end() && *d <= index; ++d) {
    ++index;
  }
  // index itself is not deleted at this point, so the next deletion to skip lies strictly after
  // it.
  auto next_deleted = deleted.upper_bound(index);
  while (static_cast<int>(indices.size()) < count && index < options.items) {
    if (next_deleted != deleted.end() && *next_deleted == index) {
      ++next_deleted;
    } else {
      indices.push_back(index);
    }
    ++index;
  }
  return indices;
}

// Deleted indices outside the present range are not subtracted: with 10 items, 2 added on top and
// -5, 3 and 12 deleted, the length is 2 + 10 - 1 = 11.
int FakeState::feed_length() const {
  const auto gone = std::count_if(deleted.begin(), deleted.end(), [this](int d) {
    return d >= -added_on_top && d < options.items;
  });
  return added_on_top + options.items - static_cast<int>(gone);
}

// The window opens with a request and closes by time. With busy_from 3, requests 1 and 2 pass, the
// third starts the clock, and requests are busy until busy_for has elapsed. It does not open again
// until set_busy_window resets it.
bool FakeState::busy_now() {
  if (busy_for.count() <= 0) return false;
  ++feed_requests_since_busy_set;
  if (!busy_opened) {
    if (feed_requests_since_busy_set < busy_from) return false;
    busy_opened = now();
  }
  return now() - *busy_opened < busy_for;
}

bool FakeState::logged_out() const {
  return options.logged_out_after && requests_since_expiry_set >= *options.logged_out_after;
}

// On the heap, so that FakeState keeps the address its server's handler holds even if the pointer
// to it is moved.
FakeQzone::FakeQzone(Options options) : state_(std::make_unique<FakeState>(std::move(options))) {}

// The server has to stop while state_ still exists, because its handler works on that state.
FakeQzone::~FakeQzone() { stop(); }

void FakeQzone::start() {
  int wanted = 0;
  {
    const std::lock_guard lock{state_->mutex};
    wanted = state_->options.port;
  }
  // Called without the mutex, which route() takes for every request.
  state_->server.start(wanted);
  const std::lock_guard lock{state_->mutex};
  // Uses the port the server reports. The feed and profile paths are built from these endpoints,
  // so read them after start().
  state_->origin = "http://127.0.0.1:" + std::to_string(state_->server.port());
  state_->endpoints = loomhaven::Endpoints::all_at(state_->origin);
}

void FakeQzone::stop() { state_->server.stop(); }

int FakeQzone::port() const { return state_->server.port(); }

std::string FakeQzone::origin() const {
  const std::lock_guard lock{state_->mutex};
  return state_->origin;
}

void FakeQzone::set_origin(std::string origin) {
  const std::lock_guard lock{state_->mutex};
  state_->origin = std::move(origin);
}

std::vector<RecordedRequest> FakeQzone::requests() const {
  const std::lock_guard lock{state_->mutex};
  return state_->requests;
}

// Compares the path alone, exactly; the query is kept apart from it.
std::vector<RecordedRequest> FakeQzone::requests_to(std::string_view path) const {
  const std::lock_guard lock{state_->mutex};
  std::vector<RecordedRequest> matching;
  std::copy_if(state_->requests.begin(), state_->requests.end(), std::back_inserter(matching),
               [path](const RecordedRequest& r) { return r.path == path; });
  return matching;
}

void FakeQzone::clear_requests() {
  const std::lock_guard lock{state_->mutex};
  state_->requests.clear();
}

void FakeQzone::set_feed_fault(FeedFault fault, int times) {
  const std::lock_guard lock{state_->mutex};
  state_->feed_fault = fault;
  state_->feed_fault_times = times;
}

void FakeQzone::set_items(int items) {
  const std::lock_guard lock{state_->mutex};
  state_->options.items = std::clamp(items, 0, max_items);
}

void FakeQzone::set_qr(QrState final_state, int success_after) {
  const std::lock_guard lock{state_->mutex};
  state_->options.qr_final = final_state;
  state_->options.qr_success_after = std::max(0, success_after);
}

void FakeQzone::set_fault_delay(std::chrono::milliseconds delay) {
  const std::lock_guard lock{state_->mutex};
  state_->fault_delay = delay;
}

void FakeQzone::set_picture_fault(PictureFault fault, std::chrono::milliseconds delay) {
  const std::lock_guard lock{state_->mutex};
  state_->picture_fault = fault;
  state_->picture_delay = delay;
}

void FakeQzone::set_poll_sets_uin(bool on) {
  const std::lock_guard lock{state_->mutex};
  state_->poll_sets_uin = on;
}

void FakeQzone::set_poll_has_ptsigx(bool on) {
  const std::lock_guard lock{state_->mutex};
  state_->poll_has_ptsigx = on;
}

void FakeQzone::set_check_sig_sets_p_skey(bool on) {
  const std::lock_guard lock{state_->mutex};
  state_->check_sig_sets_p_skey = on;
}

// An empty optional brings the generated profile back.
void FakeQzone::set_profile_body(std::optional<std::string> raw_body) {
  const std::lock_guard lock{state_->mutex};
  state_->profile_body = std::move(raw_body);
}

void FakeQzone::set_quote(int status, std::string body) {
  const std::lock_guard lock{state_->mutex};
  state_->quote_status = status;
  state_->quote_body = std::move(body);
}

// Gives a test the cookies of a finished login without going through the QR steps; logged_in()
// reads p_skey and uin from among them.
std::map<std::string, std::string> FakeQzone::login_cookies() const {
  const std::lock_guard lock{state_->mutex};
  return {{"p_skey", state_->p_skey()},
          {"p_uin", state_->options.account_uin},
          {"skey", state_->skey()},
          {"uin", state_->options.account_uin}};
}

std::string FakeQzone::feed_path() const {
  const std::lock_guard lock{state_->mutex};
  // The qualification is needed: inside the class, the plain name would find this method and not
  // the free function.
  return fakeqzone::feed_path(state_->endpoints);
}

std::string FakeQzone::profile_path() const {
  const std::lock_guard lock{state_->mutex};
  return fakeqzone::profile_path(state_->endpoints);
}

// Calls add up: 2 and then 3 make the top index -5. A negative count changes nothing.
void FakeQzone::add_items_on_top(int count) {
  const std::lock_guard lock{state_->mutex};
  state_->added_on_top += std::max(0, count);
}

// Takes item indices, not feed positions, so earlier deletions do not change which item is meant.
void FakeQzone::delete_items(const std::vector<int>& indices) {
  const std::lock_guard lock{state_->mutex};
  state_->deleted.insert(indices.begin(), indices.end());
}

std::vector<int> FakeQzone::feed_indices() const {
  const std::lock_guard lock{state_->mutex};
  return state_->feed_window(0, state_->feed_length());
}

void FakeQzone::set_read_at(std::optional<loomhaven::DateTime> now) {
  const std::lock_guard lock{state_->mutex};
  if (!now) {
    state_->read_at_minute.reset();
    return;
  }
  // Whole minutes, seconds dropped: day 2 at 09:30 gives 2 * 1440 + 570 = 3450.
  state_->read_at_minute = now->days_since_epoch() * 1440 + now->hour * 60LL + now->minute;
}

// Requests are counted from this call on, the first being 1; a duration of 0 switches the window
// off.
void FakeQzone::set_busy_window(int from_request, std::chrono::milliseconds duration) {
  const std::lock_guard lock{state_->mutex};
  state_->busy_from = std::max(1, from_request);
  state_->busy_for = duration;
  state_->feed_requests_since_busy_set = 0;
  state_->busy_opened.reset();
}

void FakeQzone::set_logged_out_after(std::optional<int> requests) {
  const std::lock_guard lock{state_->mutex};
  state_->options.logged_out_after = requests;
  state_->requests_since_expiry_set = 0;
}

void FakeQzone::set_changed_markup(bool on) {
  const std::lock_guard lock{state_->mutex};
  state_->options.changed_markup = on;
}

void FakeQzone::remember_feed_answers() {
  const std::lock_guard lock{state_->mutex};
  state_->remember_feed_answers = true;
  // Answers recorded earlier are dropped, so a second call starts a fresh record.
  state_->feed_answers.clear();
}

std::vector<ServedFeedAnswer> FakeQzone::feed_answers() const {
  const std::lock_guard lock{state_->mutex};
  return state_->feed_answers;
}

// busy_now() calls this function with the mutex held, so it must not call back into FakeQzone
// methods that lock. An empty function would throw when called.
void FakeQzone::set_clock(std::function<std::chrono::steady_clock::time_point()> now) {
  const std::lock_guard lock{state_->mutex};
  state_->now = std::move(now);
}

loomhaven::DateTime FakeQzone::published(int index) const {
  const std::lock_guard lock{state_->mutex};
  const FeedGenerator generator = state_->generator();
  const long long minute = generator.published_minute(index);
  long long days = minute / 1440;
  long long rest = minute % 1440;
  // Division rounds toward zero, so minutes before the epoch need correcting: -30 gives day 0 and
  // rest -30, which becomes day -1 at 1410 minutes, or 23:30.
  if (rest < 0) {
    rest += 1440;
    --days;
  }
  loomhaven::DateTime at = loomhaven::DateTime{}.with_date_from_days(days);
  at.hour = static_cast<int>(rest / 60);
  at.minute = static_cast<int>(rest % 60);
  return at;
}

FakeQzone::Item FakeQzone::item(int index) const {
  const std::lock_guard lock{state_->mutex};
  return state_->generator().item(index);
}

}  // namespace fakeqzone
