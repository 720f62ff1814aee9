// The start-up announcement (shown whatever the status, replaced by the fallback text on
// any failure, bounded by 3-second limits) and the rule for links tapped in it.
#include <QtTest/QtTest>

#include "app/announcement.h"
#include "app_test_registry.h"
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
    }
  }

  void any_failure_gives_the_fallback_text() {
    testing::ScriptedHttp http(
        [](const HttpRequest&) -> HttpResponse { throw HttpError("Timeout was reached"); });
    QCOMPARE(fetch_announcement(http, Endpoints::all_at("http://127.0.0.1:9")),
             std::string("获取公告失败，直接点击右侧获取内容即可正常获取"));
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

LOOMHAVEN_APP_SUITE(AnnouncementTest);

}  // namespace loomhaven

#include "announcement_test.moc"
