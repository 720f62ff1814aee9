#include "service/gbk.h"

#include <iconv.h>

#include <cerrno>

namespace loomhaven {

namespace {

class Converter {
 public:
  Converter() : handle_(iconv_open("UTF-8", "GBK")) {}
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // (iconv_t)-1 is how iconv_open says it failed.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

}  // namespace

std::optional<std::string> gbk_to_utf8(std::string_view gbk) {
  // One converter per call: iconv handles carry shift state and are not thread-safe.
  const Converter converter;
  if (!converter.ok()) return std::nullopt;

  std::string in{gbk};
  char* in_ptr = in.data();
  std::size_t in_left = in.size();
  // A GBK character takes at least one byte and becomes at most three in UTF-8.
  std::string out(in.size() * 3 + 4, '\0');
  char* out_ptr = out.data();
  std::size_t out_left = out.size();

  // EILSEQ (an invalid sequence) and EINVAL (a sequence cut short) both mean: not GBK.
  if (iconv(converter.get(), &in_ptr, &in_left, &out_ptr, &out_left) ==
      static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  if (iconv(converter.get(), nullptr, nullptr, &out_ptr, &out_left) ==
      static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace loomhaven
