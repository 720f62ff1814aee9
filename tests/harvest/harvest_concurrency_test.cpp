#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <string>
#include <thread>

#include "harvest/feed_parser.h"
#include "harvest/post_processing.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

using testing::FixedClock;
using testing::RecordingStatus;

std::string page_of(int items) {
  std::string html;
  for (int i = 0; i < items; ++i) {
    const std::string n = std::to_string(i);
    html += R"(<li class="f-single f-s-s"><a class="f-name q_namecard" link="nameCard_)" + n +
            R"(">name)" + n + R"(</a><div class="info-detail">昨天 10:00</div>)" +
            R"(<p class="txt-box-title ellipsis-one">Me ：post )" + n + "</p></li>";
  }
  return html;
}

// A summary page reads the lists while the harvest writes them: it takes snapshots
// and reads the records in them.
class SnapshotReader {
 public:
  explicit SnapshotReader(const SessionState& state)
      : thread_([this, &state] {
          while (!done_.load()) {
            const StateSnapshot snapshot = state.snapshot();
            std::size_t seen = 0;
            for (const auto& entry : snapshot.most_interactive_user) seen += entry.username.size();
            for (const auto& message : snapshot.all_messages) seen += message ? 1 : 0;
            last_size_.store(seen);
            reads_.fetch_add(1);
            if (reads_.load() == 1) started_.count_down();
          }
        }) {}
  ~SnapshotReader() { stop(); }
  SnapshotReader(const SnapshotReader&) = delete;
  SnapshotReader& operator=(const SnapshotReader&) = delete;

  // Returns once the reader has taken its first snapshot, so that the writes to come
  // meet a reader that is already at work.
  void wait_until_reading() { started_.wait(); }
  // Returns once a whole snapshot has been taken after the call: it saw the lists as the
  // caller left them. The size of the messages list in it.
  std::size_t fresh_read() {
    const long before = reads_.load();
    while (reads_.load() < before + 2) std::this_thread::yield();
    return last_size_.load();
  }
  void stop() {
    done_.store(true);
    if (thread_.joinable()) thread_.join();
  }
  long reads() const { return reads_.load(); }

 private:
  std::atomic<bool> done_{false};
  std::atomic<long> reads_{0};
  std::atomic<std::size_t> last_size_{0};
  std::latch started_{1};
  std::thread thread_;
};

TEST(HarvestConcurrency, ReaderTakesSnapshotsWhileAPageIsParsedAndCleaned) {
  SessionState state;
  state.set_login_user(std::make_shared<User>("1", "Me"));
  const std::string html = page_of(400);
  const FixedClock clock({2024, 5, 1, 9, 0, 0, 0});
  int appended = 0;
  std::size_t seen_mid_page = 0;
  SnapshotReader reader(state);
  reader.wait_until_reading();
  parse_feed_page(html, state, clock, Endpoints::from_build(), [&](const MessagePtr&) {
    // Half-way through the page the harvest waits for the reader once.
    if (++appended == 200) seen_mid_page = reader.fresh_read();
  });
  parse_feed_page(html, state, clock);
  RecordingStatus status;
  clean_content(state, status);
  reader.stop();

  EXPECT_EQ(appended, 400);
  // A reader in the middle of a page sees the part appended so far, each record whole.
  EXPECT_EQ(seen_mid_page, 200U);
  EXPECT_TRUE(status.reports().empty());
  const StateSnapshot after = state.snapshot();
  EXPECT_EQ(after.all_messages.size(), 400U);
  EXPECT_EQ(after.friends.size(), 400U);
  EXPECT_EQ(after.user_says.size(), 400U);
  EXPECT_EQ(after.user_says.front()->content, "post 0");
}

}  // namespace
}  // namespace loomhaven
