#include "sources/list_answer.h"

#include "sources/json_values.h"
#include "sources/jsonp.h"

namespace loomhaven::sources {

ListAnswerHead read_list_head(const nlohmann::json& root, const nlohmann::json& count_holder) {
  ListAnswerHead head;
  const auto code = number_at(root, "code");
  if (!code) return head;
  head.code = *code;
  head.subcode = number_or_zero(root, "subcode");
  head.message = text_at(root, "message");
  head.total = number_at(count_holder, "total");
  if (head.code == 0) {
    head.kind = ListAnswerKind::rows;
  } else if (head.code == logged_out_list_code) {
    head.kind = ListAnswerKind::logged_out;
  } else if (head.code == busy_list_code) {
    head.kind = ListAnswerKind::busy;
  } else {
    head.kind = ListAnswerKind::other_error;
    for (const std::int64_t refused : no_permission_list_codes) {
      if (head.code == refused) head.kind = ListAnswerKind::no_permission;
    }
  }
  return head;
}

nlohmann::json parse_list_answer(std::string_view text) {
  const auto object = jsonp_object(text);
  if (!object) return nullptr;
  nlohmann::json parsed = nlohmann::json::parse(*object, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return nullptr;
  return parsed;
}

std::string code_text(const ListAnswerHead& head) {
  std::string text = std::to_string(head.code);
  if (!head.message.empty()) text += " " + head.message;
  return text;
}

}  // namespace loomhaven::sources
