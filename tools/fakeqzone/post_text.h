// The words of generated posts and comments, and their texts built as sent and as a reader
// gets them at once: a mention is sent as "@{uin:N,nick:NAME,who:1}" and read as "@NAME",
// an emoji code "[em]e100[/em]" is both. The list cuts a long text at a number of
// characters, never inside a code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fakeqzone/account_draws.h"

namespace fakeqzone {

// The banks of words a post or comment is made of.
enum class Words { short_text, long_sentence, forward_remark, comment, owner_reply, device, place };
// The `number`-th of a bank (any number: it wraps).
std::string_view words(Words bank, std::uint64_t number);

struct PostText {
  struct Piece {
    std::string sent, read;
    bool cuttable;  // a plain piece; codes are never cut
  };
  std::string sent, read;
  std::vector<Piece> pieces;

  void plain(std::string_view text);
  void mention(const Person& who);
  void emoji(std::uint64_t number);
  std::size_t characters() const;  // as sent
  // The first `limit` characters as sent (fewer where a code would be cut).
  PostText cut(std::size_t limit) const;

 private:
  void add(Piece piece);
};

}  // namespace fakeqzone
