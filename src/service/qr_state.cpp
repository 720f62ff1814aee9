/*
 * Looks a QR state up in a small table to build its status line, and names the three states that
 * end polling.
 */
#include "service/qr_state.h"

#include <array>
#include <string_view>

namespace loomhaven {

namespace {

struct Label {
  QrState state;
  std::string_view word;
};

constexpr std::array<Label, 6> labels{{
    {QrState::new_code, "等待扫描"},
    {QrState::waiting, "未失效"},
    {QrState::scanning, "认证中"},
    {QrState::expired, "已失效"},
    {QrState::refused, "已拒绝"},
    {QrState::logged_in, "已登录"},
}};

}  // namespace

std::string qr_status_text(QrState state) {
  std::string text = "二维码状态：";
  for (const Label& label : labels) {
    // A state without a row would give the bare prefix, so each new state needs one.
    if (label.state == state) text += label.word;
  }
  return text;
}

bool is_final(QrState state) {
  return state == QrState::expired || state == QrState::refused || state == QrState::logged_in;
}

}  // namespace loomhaven
