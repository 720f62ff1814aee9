// A JSON array written one object at a time, as dump(4) lays out the whole array: "[]" when
// it stays empty, otherwise "[", each object on its own lines one level in, then "]". Every
// JSON export writes through it, so that a long list never exists as one JSON tree.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "export/text_out.h"

namespace loomhaven {

class JsonArrayOut {
 public:
  explicit JsonArrayOut(TextOut& out);
  ~JsonArrayOut();
  JsonArrayOut(const JsonArrayOut&) = delete;
  JsonArrayOut& operator=(const JsonArrayOut&) = delete;

  // One element; invalid UTF-8 from outside becomes U+FFFD instead of failing the export.
  void add(const nlohmann::ordered_json& object);
  // The closing bracket, with no line ending after it.
  void finish();

 private:
  struct Serializer;
  TextOut& out_;
  std::unique_ptr<Serializer> serializer_;
  bool empty_ = true;
};

}  // namespace loomhaven
