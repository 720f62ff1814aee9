#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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
            std::size_t seen = snapshot.friends.size();
            for (const auto& entry : snapshot.most_interactive_user) seen += entry.username.size();
            for (const auto& message : snapshot.all_messages) seen += message ? 1 : 0;
            largest_ = std::max(largest_, seen);
            ++reads_;
          }
        }) {}
  ~SnapshotReader() { stop(); }
  SnapshotReader(const SnapshotReader&) = delete;
  SnapshotReader& operator=(const SnapshotReader&) = delete;

  void stop() {
    done_.store(true);
    if (thread_.joinable()) thread_.join();
  }
  long reads() const { return reads_; }

 private:
  std::atomic<bool> done_{false};
  long reads_ = 0;
  std::size_t largest_ = 0;
  std::thread thread_;
};

TEST(HarvestConcurrency, ReaderTakesSnapshotsWhileAPageIsParsedAndCleaned) {
  SessionState state;
  state.set_login_user(std::make_shared<User>("1", "Me"));
  const std::string html = page_of(400);
  const FixedClock clock({2024, 5, 1, 9, 0, 0, 0});
  int appended = 0;
  SnapshotReader reader(state);
  parse_feed_page(html, state, clock, Endpoints::from_build(),
                  [&](const MessagePtr&) { ++appended; });
  parse_feed_page(html, state, clock);
  RecordingStatus status;
  clean_content(state, status);
  reader.stop();

  EXPECT_EQ(appended, 400);
  EXPECT_GT(reader.reads(), 0);
  EXPECT_TRUE(status.reports().empty());
  const StateSnapshot after = state.snapshot();
  EXPECT_EQ(after.all_messages.size(), 400U);
  EXPECT_EQ(after.friends.size(), 400U);
  EXPECT_EQ(after.user_says.size(), 400U);
  EXPECT_EQ(after.user_says.front()->content, "post 0");
}

}  // namespace
}  // namespace loomhaven
