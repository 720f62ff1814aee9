// One way for every test to make a message record: the fields a test cares about, named,
// and nothing else set.
//   MessagePtr m = a_message().by(ann).at({2019, 3, 4, 12, 34, 0}).saying("你好");
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "model/records.h"

namespace loomhaven::testing {

class MessageBuilder {
 public:
  MessageBuilder& by(UserPtr author) {
    message_.user = std::move(author);
    return *this;
  }
  MessageBuilder& by(std::string uin, std::string name, const Endpoints& endpoints) {
    return by(std::make_shared<User>(std::move(uin), std::move(name), endpoints));
  }
  MessageBuilder& at(std::optional<DateTime> time, TimeGrain grain = TimeGrain::none) {
    message_.time = time;
    message_.time_grain = grain;
    return *this;
  }
  MessageBuilder& saying(std::optional<std::string> text) {
    message_.content = std::move(text);
    return *this;
  }
  MessageBuilder& typed(std::string type) {
    message_.type = std::move(type);
    return *this;
  }
  MessageBuilder& with_picture(std::optional<std::string> address) {
    message_.images = std::move(address);
    return *this;
  }
  MessageBuilder& with_comment(std::shared_ptr<Comment> comment) {
    message_.comment = std::move(comment);
    return *this;
  }
  MessageBuilder& with_comment(std::optional<std::string> text, UserPtr author = nullptr,
                               std::optional<DateTime> time = std::nullopt) {
    return with_comment(
        std::make_shared<Comment>(Comment{std::move(author), time, std::move(text)}));
  }

  MessagePtr build() const { return std::make_shared<Message>(message_); }
  // NOLINTNEXTLINE(google-explicit-constructor): a built message is what a list takes.
  operator MessagePtr() const { return build(); }

 private:
  Message message_;
};

inline MessageBuilder a_message() { return {}; }

}  // namespace loomhaven::testing
