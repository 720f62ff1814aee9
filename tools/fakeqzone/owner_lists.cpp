// FakeQzone's side of the owner's lists: where they are, their sizes and faults, and the
// values a test expects of them.
#include <algorithm>

#include "fakeqzone/fake_qzone.h"
#include "fakeqzone/fake_state.h"

namespace fakeqzone {

namespace {

// Upper bound for set_guestbook: a request for 250000 messages is stored as 100000.
constexpr int max_messages = 100000;

}  // namespace

// Takes no lock, so the caller must make sure `e` does not change meanwhile. The FakeQzone member
// of the same name holds the state's mutex around its call of this one.
std::string post_list_path(const loomhaven::Endpoints& e) {
  return "/proxy/domain/" + e.post_service_host + "/cgi-bin/emotion_cgi_msglist_v6";
}

std::string post_detail_path(const loomhaven::Endpoints& e) {
  return "/proxy/domain/" + e.post_service_host + "/cgi-bin/emotion_cgi_msgdetail_v6";
}

std::string guestbook_path(const loomhaven::Endpoints& e) {
  return "/proxy/domain/" + e.guestbook_service_host + "/cgi-bin/new/get_msgb";
}

std::string FakeQzone::post_list_path() const {
  const std::lock_guard lock{state_->mutex};
  // The namespace has to be written out: inside the class the bare name finds this member, which
  // takes no arguments, and the call would not compile.
  return fakeqzone::post_list_path(state_->endpoints);
}

std::string FakeQzone::post_detail_path() const {
  const std::lock_guard lock{state_->mutex};
  return fakeqzone::post_detail_path(state_->endpoints);
}

std::string FakeQzone::guestbook_path() const {
  const std::lock_guard lock{state_->mutex};
  return fakeqzone::guestbook_path(state_->endpoints);
}

// The number is stored as given; post_list() clamps it when it builds the list. Without a value
// the list aims at twice the number of own posts the feed was generated with. The kept list
// notices the change because options.posts is part of what it is compared by.
void FakeQzone::set_posts(std::optional<int> posts) {
  const std::lock_guard lock{state_->mutex};
  state_->options.posts = posts;
}

// A negative number becomes 0, an empty guestbook.
void FakeQzone::set_guestbook(int messages) {
  const std::lock_guard lock{state_->mutex};
  state_->options.guestbook = std::clamp(messages, 0, max_messages);
}

void FakeQzone::set_list_busy(ListSource source, int times) {
  const std::lock_guard lock{state_->mutex};
  state_->faults_of(source).busy = times;
}

void FakeQzone::set_list_ends_early(ListSource source, int times) {
  const std::lock_guard lock{state_->mutex};
  state_->faults_of(source).ends_early = times;
}

void FakeQzone::set_list_page_rows(ListSource source, std::optional<int> rows) {
  const std::lock_guard lock{state_->mutex};
  state_->faults_of(source).page_rows = rows;
}

void FakeQzone::set_list_no_permission(ListSource source, std::optional<int> code) {
  const std::lock_guard lock{state_->mutex};
  state_->faults_of(source).no_permission = code;
}

// post_list() may rebuild the kept list, so even this const read needs the mutex.
int FakeQzone::posts_total() const {
  const std::lock_guard lock{state_->mutex};
  return static_cast<int>(state_->post_list().size());
}

// Position 0 is the newest post. A position past the end makes at() throw std::out_of_range; so
// does a negative one, which the cast turns into a huge index.
FakeQzone::Post FakeQzone::post(int position) const {
  const std::lock_guard lock{state_->mutex};
  return state_->post_of(state_->post_list().at(static_cast<std::size_t>(position)));
}

int FakeQzone::guestbook_total() const {
  const std::lock_guard lock{state_->mutex};
  return state_->options.guestbook;
}

FakeQzone::GuestbookMessage FakeQzone::guestbook_message(int index) const {
  const std::lock_guard lock{state_->mutex};
  return state_->guestbook_generator().message(index);
}

}  // namespace fakeqzone
