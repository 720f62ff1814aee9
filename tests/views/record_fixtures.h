// Small records for the view tests: messages and people with just the fields a test sets.
#pragma once

#include "memories/wall_pictures.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <string_view>

#include "export/export_records.h"
#include "model/records.h"
#include "model/result_lists.h"

namespace loomhaven::testing {

struct MessageSpec {
  std::string content;
  std::optional<std::string> picture = std::nullopt;
  int second = 0;  // of 2019-03-04 12:34:xx
  bool has_author = true;
  std::optional<std::string> comment = std::nullopt;
};

// Authors' avatars and links point at `endpoints`: a page that shows them loads them there.
MessagePtr make_message(const MessageSpec& spec,
                        const Endpoints& endpoints = Endpoints::from_build());
std::shared_ptr<const std::vector<ListRecord>> message_records(
    const std::vector<MessageSpec>& specs, const Endpoints& endpoints = Endpoints::from_build());
// People numbered 10001, 10002, ... named 友1, 友2, ...
std::shared_ptr<const std::vector<ListRecord>> user_records(
    int count, const Endpoints& endpoints = Endpoints::from_build());

// A list page's description with the page size a test needs; it reads no state.
ResultList list_of(int page_size, CardKind cards, std::string_view title);

// The picture wall's pictures of these messages, as a feed without the owner's lists
// gives them.
std::vector<memories::WallPicture> wall_of(const std::vector<MessagePtr>& all_messages);

}  // namespace loomhaven::testing
