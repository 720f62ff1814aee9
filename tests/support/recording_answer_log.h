// An answer log that remembers every answer it was handed, in order, and can be told to
// fail, for the tests of who hands it what.
#pragma once

#include <string>
#include <vector>

#include "service/answer_log.h"

namespace loomhaven::testing {

class RecordingAnswerLog final : public AnswerLog {
 public:
  struct Kept {
    std::string address;
    long status = 0;
    std::string body;
    DateTime fetched_local;
  };

  KeptAnswer keep(const SeenAnswer& answer) override {
    if (fail) throw AnswerNotKept("原始内容无法保存：磁盘已满");
    kept.push_back(
        {answer.address, answer.response->status, answer.response->body, answer.fetched_local});
    const auto index = static_cast<std::int64_t>(kept.size() - 1);
    return KeptAnswer{"run.warc.gz", index * 1000, 1000, answer.fetched_local};
  }

  std::vector<Kept> kept;
  bool fail = false;
};

}  // namespace loomhaven::testing
