// Work off the UI thread: its failures reported unless its login has ended, its answers
// delivered on the UI thread only to a receiver that still lives, nothing after a stop.
#include <QThread>
#include <QtTest/QtTest>
#include <atomic>
#include <stdexcept>

#include "app/background_work.h"
#include "qt_suites.h"
#include "support/recording_sinks.h"

namespace loomhaven {

class BackgroundWorkTest : public QObject {
  Q_OBJECT

 private slots:
  void failures_are_reported_unless_their_login_ended() {
    testing::RecordingStatus status;
    BackgroundWork work(status);
    Cancellation live;
    Cancellation ended;
    ended.cancel();
    // Only this failure may be reported. The next two carry an ended login's token, and being a
    // lasting job does not exempt the third.
    QVERIFY(work.run([] { throw std::runtime_error("磁盘已满"); }, &live));
    QVERIFY(work.run([] { throw std::runtime_error("已退出的登录"); }, &ended));
    QVERIFY(work.run([] { throw std::runtime_error("导出失败"); }, &ended, WorkLength::lasting));
    // Every job must have finished before the reports are compared, or a late one could go
    // unnoticed.
    QTRY_COMPARE(work.running(), std::size_t{0});
    work.stop();
    QCOMPARE(status.reports(), (std::vector<testing::Report>{{"磁盘已满", "ERROR"}}));
  }

  void answers_reach_the_ui_thread_while_their_receiver_lives() {
    testing::RecordingStatus status;
    BackgroundWork work(status);
    QObject kept;
    auto gone = std::make_unique<QObject>();
    // Atomic because the worker writes it; the plain variables below are written in the answer
    // callback, expected on the UI thread.
    std::atomic<bool> worked_off_ui{false};
    QThread* answered_on = nullptr;
    int answers = 0;
    const auto ui = [&](QObject&, int value) {
      answered_on = QThread::currentThread();
      answers += value;
    };
    QVERIFY(work.run_then(
        &kept,
        [&] {
          worked_off_ui = QThread::currentThread() != qApp->thread();
          return 1;
        },
        ui));
    // Used as a latch: the second job waits up to five seconds, so its answer comes after its
    // receiver is deleted.
    Cancellation release;
    QVERIFY(work.run_then(
        gone.get(),
        [&] {
          release.wait_for(std::chrono::seconds(5));
          return 10;
        },
        ui));
    gone.reset();
    release.cancel();
    // The answers 1 and 10 tell the receivers apart: a wrongly delivered second one would make the
    // sum 11. Waiting here also runs the event loop that delivers the first.
    QTRY_COMPARE(answers, 1);
    work.stop();
    // Delivers whatever was still queued when the work stopped, so a late answer would show in the
    // next comparison.
    QCoreApplication::processEvents();
    QCOMPARE(answers, 1);  // the answer for the deleted receiver was dropped
    QVERIFY(worked_off_ui);
    QCOMPARE(answered_on, qApp->thread());
  }

  void nothing_runs_once_stopped() {
    testing::RecordingStatus status;
    BackgroundWork work(status);
    work.stop();
    std::atomic<bool> ran{false};
    // A refused job is signalled by false, and its function is never called.
    QVERIFY(!work.run([&] { ran = true; }));
    QCOMPARE(work.running(), std::size_t{0});
    QVERIFY(!ran);
  }
};

LOOMHAVEN_QT_SUITE(BackgroundWorkTest);

}  // namespace loomhaven

#include "background_work_test.moc"
