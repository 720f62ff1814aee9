// The service's own answers, kept as they came: every feed answer the paced request sees
// (taken, or refused and tried again) is handed to an answer log before anything is made
// of it, so that a later version can read again what this one could not. Secrets never
// reach it: no request, no cookie, and an address without its tokens.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "model/date_time.h"
#include "service/http_client.h"

namespace loomhaven {

// One answer as it came, with when it came.
struct SeenAnswer {
  // The request's address with its query, tokens removed (stored_address).
  std::string address;
  const HttpResponse* response = nullptr;
  // The moment the answer came, twice: as the Unix clock (for the record's date) and as
  // the local wall clock the harvest read its relative times against.
  double fetched_unix = 0;
  DateTime fetched_local;
};

// Where a kept answer lies, for the archive to note and a reader to find again.
struct KeptAnswer {
  // The file's name inside the account's raw folder ("20261217T180000Z.warc.gz").
  std::string file;
  // The byte offset and length of the record (one gzip member) in that file.
  std::int64_t offset = 0;
  std::int64_t length = 0;
  DateTime fetched_local;
};

// The answer could not be written (a full disk, ...): the harvest cannot go on without
// losing what it would take from it. what() is the text shown to the user.
class AnswerNotKept : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AnswerLog {
 public:
  virtual ~AnswerLog() = default;
  // Writes the answer whole before returning. Throws AnswerNotKept.
  virtual KeptAnswer keep(const SeenAnswer& answer) = 0;
};

// The request's address as it may be kept: the url with its query, every token ("g_tk"
// and the like, which stand for the login) left out.
std::string stored_address(const HttpRequest& request);

}  // namespace loomhaven
