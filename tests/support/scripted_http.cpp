/*
 * Records each request before answering it from the scripted handler, so requests() and count()
 * include the ones whose handler threw or was not set.
 */
#include "support/scripted_http.h"

#include <utility>

namespace loomhaven::testing {

void ScriptedHttp::set_handler(Handler handler) {
  const std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

HttpResponse ScriptedHttp::get(const HttpRequest& request) {
  Handler handler;
  {
    // The handler is copied under the lock but called after its release, so it may itself use
    // count() or set_handler() without a deadlock.
    const std::lock_guard lock(mutex_);
    requests_.push_back(request);
    handler = handler_;
  }
  if (!handler) throw HttpError("no handler scripted");
  return handler(request);
}

std::vector<HttpRequest> ScriptedHttp::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t ScriptedHttp::count() const {
  const std::lock_guard lock(mutex_);
  return requests_.size();
}

HttpResponse ScriptedHttp::ok(std::string body, std::string charset, long status) {
  HttpResponse r;
  r.status = status;
  r.charset = std::move(charset);
  r.body = std::move(body);
  return r;
}

}  // namespace loomhaven::testing
