// The start-up announcement (shown whatever the status, replaced by the fallback text on
// any failure, bounded by 3-second limits, fetched while the window stays responsive) and
// the rule for links tapped in it.
#include <QThread>
#include <QtTest/QtTest>
#include <atomic>

#include "app/announcement.h"
#include "app/announcement_model.h"
#include "qt_suites.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven {

class AnnouncementTest : public QObject {
  Q_OBJECT

 private slots:
  void shown_as_sent_whatever_the_status() {
    const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");
    for (long status : {200L, 404L, 500L}) {
      testing::ScriptedHttp http([status](const HttpRequest&) {
        return testing::ScriptedHttp::ok("# 公告\n正文", "utf-8", status);
      });
      QCOMPARE(fetch_announcement(http, endpoints), std::string("# 公告\n正文"));
      const HttpRequest sent = http.requests().at(0);
      QCOMPARE(sent.url, endpoints.announcement);
      QCOMPARE(sent.connect_timeout, std::chrono::milliseconds(3000));
      QCOMPARE(sent.read_timeout, std::chrono::milliseconds(3000));
      QVERIFY(testing::limits_of(sent) == default_limits(RequestKind::announcement));
    }
  }

  void any_failure_gives_the_fallback_text() {
    testing::ScriptedHttp http(
        [](const HttpRequest&) -> HttpResponse { throw HttpError("Timeout was reached"); });
    QCOMPARE(fetch_announcement(http, Endpoints::all_at("http://127.0.0.1:9")),
             std::string("获取公告失败，直接点击右侧获取内容即可正常获取"));
  }

  void fetched_off_the_ui_thread() {
    Cancellation answer;  // raised: the host answers
    std::atomic<bool> answered{false};
    std::atomic<bool> on_ui_thread{true};
    std::atomic<bool> asked{false};
    testing::ScriptedHttp http([&](const HttpRequest&) {
      on_ui_thread = QThread::currentThread() == qApp->thread();
      asked = true;
      // A slow host: the answer waits for the test, or five seconds at most.
      answer.wait_for(std::chrono::seconds(5));
      answered = true;
      return testing::ScriptedHttp::ok("# 公告");
    });
    testing::RecordingStatus status;
    BackgroundWork work(status);
    AnnouncementModel model;
    QSignalSpy changed(&model, &AnnouncementModel::changed);

    model.load(work, http, Endpoints::all_at("http://127.0.0.1:9"));
    // Back at once: the window is not held while the host is slow.
    QVERIFY(!answered);
    QVERIFY(model.loading());
    QVERIFY(model.text().isEmpty());
    QTRY_VERIFY(asked);
    QVERIFY(!on_ui_thread);

    answer.cancel();
    QTRY_COMPARE(model.text(), QStringLiteral("# 公告"));
    QVERIFY(!model.loading());
    QCOMPARE(changed.count(), 2);  // loading, then the text
    QVERIFY(status.reports().empty());
  }

  void an_answer_after_the_window_went_is_dropped() {
    Cancellation answer;
    testing::ScriptedHttp http([&](const HttpRequest&) {
      answer.wait_for(std::chrono::seconds(5));
      return testing::ScriptedHttp::ok("# 公告");
    });
    testing::RecordingStatus status;
    BackgroundWork work(status);
    auto model = std::make_unique<AnnouncementModel>();
    model->load(work, http, Endpoints::all_at("http://127.0.0.1:9"));
    QTRY_COMPARE(http.count(), std::size_t{1});
    model.reset();
    answer.cancel();
    work.stop();
    // The answer is carried over to the UI thread and finds no model: nothing happens.
    QCoreApplication::processEvents();
    QVERIFY(status.reports().empty());
  }

  void web_links_only_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://example.org/x?y=1" << true;
    QTest::newRow("http") << "http://example.org" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://example.org" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("relative") << "/announcement.md" << false;
    QTest::newRow("no host") << "https:///x" << false;
    QTest::newRow("scheme only") << "http://" << false;
    QTest::newRow("blank inside") << "https://example.org/a b" << false;
    QTest::newRow("line break") << "https://example.org/\nfile:///x" << false;
    QTest::newRow("http lookalike") << "httpx://example.org" << false;
  }

  void web_links_only() {
    QFETCH(QString, link);
    QFETCH(bool, opened);
    QCOMPARE(is_web_link(link.toStdString()), opened);
  }
};

LOOMHAVEN_QT_SUITE(AnnouncementTest);

}  // namespace loomhaven

#include "announcement_test.moc"
