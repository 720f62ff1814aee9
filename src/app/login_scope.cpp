#include "app/login_scope.h"

namespace loomhaven {

std::shared_ptr<LoginScope> LoginScope::next_after(const LoginScope& ended) {
  auto scope = std::make_shared<LoginScope>();
  scope->state->set_output_folder(ended.state->output_folder());
  if (ended.state->is_stop.load()) scope->state->is_stop.store(true);
  return scope;
}

std::shared_ptr<Cancellation> LoginScope::new_page_stop() {
  auto stop = std::make_shared<Cancellation>();
  const std::lock_guard lock(mutex_);
  if (cancel.cancelled()) stop->cancel();
  std::erase_if(page_stops_, [](const auto& old) { return old->cancelled(); });
  page_stops_.push_back(stop);
  return stop;
}

void LoginScope::end() {
  const std::lock_guard lock(mutex_);
  cancel.cancel();
  for (const auto& stop : page_stops_) stop->cancel();
}

}  // namespace loomhaven
