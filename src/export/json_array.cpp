#include "export/json_array.h"

namespace loomhaven {

// The serializer behind dump(), writing straight into the output.
struct JsonArrayOut::Serializer {
  explicit Serializer(std::string& buffer)
      : serializer(nlohmann::detail::output_adapter<char>(buffer), ' ',
                   nlohmann::ordered_json::error_handler_t::replace) {}
  nlohmann::detail::serializer<nlohmann::ordered_json> serializer;
};

JsonArrayOut::JsonArrayOut(TextOut& out)
    : out_(out), serializer_(std::make_unique<Serializer>(out.buffer())) {}

JsonArrayOut::~JsonArrayOut() = default;

void JsonArrayOut::add(const nlohmann::ordered_json& object) {
  out_.append(empty_ ? "[\n    " : ",\n    ");
  empty_ = false;
  serializer_->serializer.dump(object, true, false, 4, 4);
  out_.piece_done();
}

void JsonArrayOut::finish() { out_.append(empty_ ? "[]" : "\n]"); }

}  // namespace loomhaven
