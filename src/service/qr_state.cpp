#include "service/qr_state.h"

namespace loomhaven {

std::string qr_status_text(QrState state) {
  const char* word = "等待扫描";
  switch (state) {
    case QrState::new_code:
      break;
    case QrState::waiting:
      word = "未失效";
      break;
    case QrState::scanning:
      word = "认证中";
      break;
    case QrState::expired:
      word = "已失效";
      break;
    case QrState::refused:
      word = "已拒绝";
      break;
    case QrState::logged_in:
      word = "已登录";
      break;
  }
  return std::string{"二维码状态："} + word;
}

bool is_final(QrState state) {
  return state == QrState::expired || state == QrState::refused || state == QrState::logged_in;
}

}  // namespace loomhaven
