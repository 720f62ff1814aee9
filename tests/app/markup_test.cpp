// Text that comes from the service or a third party is shown as written on every page and
// on the status line: markup in it is neither styled nor followed, so a nickname holding
// an <img> tag makes the window fetch nothing.
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest/QtTest>
#include <mutex>

#include "app_harness.h"
#include "fakeqzone/mini_http_server.h"
#include "fakeqzone/pictures.h"
#include "qml_helpers.h"
#include "qt_suites.h"
#include "record_fixtures.h"
#include "support/recording_sinks.h"
#include "views/archive_list_model.h"
#include "views/login_page_model.h"
#include "views/paginated_container.h"
#include "views/search_filter_model.h"
#include "views/summary_model.h"

namespace loomhaven {

namespace {

using testing::find_named;
using testing::PageWindow;
using testing::text_of;

constexpr int plain_text = 0;  // Text.PlainText

// A third party's server: answers every path with a picture and remembers what it was
// asked for.
class ThirdParty {
 public:
  ThirdParty()
      : server_([this](const fakeqzone::WireRequest& request) {
          {
            const std::lock_guard lock(mutex_);
            asked_.push_back(request.path);
          }
          fakeqzone::Reply reply;
          reply.headers = {{"Content-Type", "image/png"}};
          reply.body = fakeqzone::keyed_png(3, 16);
          return reply;
        }) {
    server_.start();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_.port()) + path;
  }
  int asked(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(asked_.begin(), asked_.end(), path));
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> asked_;
  fakeqzone::MiniHttpServer server_;
};

// Markup whose picture, if the text were read as markup, would be fetched from `party`.
std::string bait(const ThirdParty& party) {
  return "<img src=\"" + party.url("/bait.png") + "\"><b>粗</b>&amp;";
}

QString qt(const std::string& text) { return QString::fromStdString(text); }

bool is_text_item(const QQuickItem* item) {
  return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") ||
         item->inherits("QQuickTextInput");
}

// Every text item under `root` whose text holds `raw` but does not show it as written
// (any format but plain text would read it as markup).
QStringList read_as_markup(QQuickItem* root, const QString& raw) {
  QStringList found;
  if (root == nullptr) return found;
  if (is_text_item(root) && text_of(root).contains(raw) &&
      root->property("textFormat").toInt() != plain_text) {
    found << root->objectName() + ": " + text_of(root);
  }
  for (QQuickItem* child : root->childItems()) found << read_as_markup(child, raw);
  return found;
}

// Every visible text item under `root` that shows `raw` as written: plain text holding it.
int shown_as_written(QQuickItem* root, const QString& raw) {
  if (root == nullptr) return 0;
  int shown = is_text_item(root) && root->isVisible() && text_of(root).contains(raw) &&
                      root->property("textFormat").toInt() == plain_text
                  ? 1
                  : 0;
  for (QQuickItem* child : root->childItems()) shown += shown_as_written(child, raw);
  return shown;
}

// A picture of the third party's, loaded by `engine` itself: once it is ready, the
// window has had every chance to fetch what its texts asked for.
bool engine_reached(QQmlEngine& engine, QQuickWindow& window, const ThirdParty& party) {
  QQmlComponent component(&engine);
  component.setData("import QtQuick\nImage { source: \"" +
                        QByteArray::fromStdString(party.url("/control.png")) + "\" }",
                    QUrl());
  std::unique_ptr<QQuickItem> control(qobject_cast<QQuickItem*>(component.create()));
  if (!control) return false;
  control->setParentItem(window.contentItem());
  if (!QTest::qWaitFor([&] { return control->property("status").toInt() == 1; }, 10000)) {
    return false;
  }
  // A few frames more for any layout that started a load of its own.
  for (int frame = 0; frame < 3; ++frame) {
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    window.update();
    if (!swapped.wait(5000)) return false;
  }
  return party.asked("/control.png") > 0;
}

}  // namespace

class MarkupTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

  void the_window_shows_a_marked_up_nickname_and_report_as_written() {
    ThirdParty party;
    const std::string nick = bait(party) + "小明";
    fakeqzone::Options options = testing::quick_account(0);
    options.nick = nick;
    testing::AppHarness h(options);
    QQmlApplicationEngine engine;
    QQuickWindow* window = testing::load_main_window(engine, h.app());
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QVERIFY(testing::press(window, QStringLiteral("GetContent")));
    QTRY_VERIFY_WITH_TIMEOUT(find_named(window, QStringLiteral("greeting_name")) != nullptr, 60000);
    QTRY_COMPARE(text_of(find_named(window, QStringLiteral("user_name"))), qt(nick));
    QCOMPARE(text_of(find_named(window, QStringLiteral("greeting_name"))), qt(nick));

    // A report that carries an answer from outside, as the probe's and the debug page's do.
    const std::string report = "探测失败：" + bait(party);
    h.app().status().log(report, status::error);
    QTRY_VERIFY(text_of(find_named(window, QStringLiteral("status_line"))).endsWith(qt(report)));

    QVERIFY(engine_reached(engine, *window, party));
    QCOMPARE(party.asked("/bait.png"), 0);
    for (const char* name : {"user_name", "greeting_name", "status_line"}) {
      QCOMPARE(find_named(window, name)->property("textFormat").toInt(), plain_text);
    }
    const QStringList styled = read_as_markup(window->contentItem(), qt(bait(party)));
    QVERIFY2(styled.isEmpty(), qPrintable(styled.join(QStringLiteral("\n"))));
    h.app().shutdown();
  }

  void every_page_shows_outside_text_as_written() {
    ThirdParty party;
    const std::string marked = bait(party);
    const QString raw = qt(marked);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const Endpoints endpoints = Endpoints::all_at(party.url(""));
    testing::RecordingStatus status;

    // The code's status is made from its state, never from the service's words; its label
    // is held to plain text below all the same.
    LoginPageModel login(QUrl(qt(endpoints.loading_animation)));
    login.set_qr_state(QrState::scanning);
    LoginPageModel progress(QUrl(qt(endpoints.loading_animation)));
    progress.show_progress_view();
    progress.set_progress_text(raw);

    SummaryValues values;
    values.username = marked;
    values.avatar_url = party.url("/avatar.png");
    values.posts = 1;
    values.earliest_time = marked;
    values.earliest_content = marked;
    values.top_person = marked;
    values.ranking.push_back(RankingRow{"1.", party.url("/friend.png"), "@" + marked + " 交互3次"});
    SummaryModel summary(values);
    summary.set_quote(Quote{marked, marked});

    std::vector<MessagePtr> messages{
        testing::make_message({marked, std::nullopt, 1, true, marked}, endpoints)};
    messages[0]->user = std::make_shared<User>("20001", marked, endpoints);
    PaginatedContainer message_list(
        testing::list_of(2, CardKind::message, "说说列表"),
        std::make_shared<const std::vector<ListRecord>>(to_list_records(messages)), status,
        endpoints.placeholder_avatar);

    std::vector<UserPtr> people{std::make_shared<User>("10001", marked, endpoints)};
    PaginatedContainer people_list(
        testing::list_of(4, CardKind::user, "好友列表"),
        std::make_shared<const std::vector<ListRecord>>(to_list_records(people)), status,
        endpoints.placeholder_avatar);

    // An archive's card on the start page, and the search bar's list of people.
    ArchiveListModel archives;
    ArchiveRow card;
    card.nickname = raw;
    card.uin_text = QStringLiteral("QQ: 10001");
    archives.set_rows({card});
    SearchFilterModel search({{"10001", marked}}, false, status);

    // Made after the models, so that each page goes before the model it shows.
    struct Page {
      const char* name;
      std::unique_ptr<PageWindow> window;
      int expected;  // texts on the page that carry the markup, at least
    };
    std::vector<Page> pages;
    pages.push_back({"login", std::make_unique<PageWindow>(engine, "LoginPage.qml", &login), 0});
    pages.push_back(
        {"progress", std::make_unique<PageWindow>(engine, "LoginPage.qml", &progress), 1});
    // Greeting, earliest time and content, the quote, one ranking row; the interaction
    // line of the top person is the one styled text, checked below.
    pages.push_back(
        {"summary", std::make_unique<PageWindow>(engine, "SummaryPage.qml", &summary), 5});
    // The author's name, the content and the comment.
    pages.push_back(
        {"messages", std::make_unique<PageWindow>(engine, "ListPage.qml", &message_list), 3});
    pages.push_back(
        {"people", std::make_unique<PageWindow>(engine, "ListPage.qml", &people_list), 1});
    // The name, and the avatar's stand-in while there is no picture.
    pages.push_back(
        {"archives", std::make_unique<PageWindow>(engine, "ArchiveList.qml", &archives), 2});
    // The people show in the bar's list once it opens, above the page: checked below.
    pages.push_back({"search", std::make_unique<PageWindow>(engine, "SearchBar.qml", &search), 0});
    QObject* person_box = find_named(pages.back().window->item(), "search_person");
    QVERIFY(person_box != nullptr);
    QObject* people_popup = person_box->property("popup").value<QObject*>();
    QVERIFY(people_popup != nullptr);
    QMetaObject::invokeMethod(people_popup, "open");

    QTRY_VERIFY_WITH_TIMEOUT(party.asked("/avatar.png") > 0, 10000);
    QVERIFY(engine_reached(engine, pages[2].window->window(), party));
    QCOMPARE(party.asked("/bait.png"), 0);

    for (Page& page : pages) {
      QVERIFY2(page.window->item() != nullptr, page.name);
      // An avatar's fallback text shows the name too while its picture is missing.
      QTRY_VERIFY2_WITH_TIMEOUT(shown_as_written(page.window->item(), raw) >= page.expected,
                                page.name, 5000);
      const QStringList styled = read_as_markup(page.window->item(), raw);
      QVERIFY2(styled.isEmpty(),
               qPrintable(page.name + QStringLiteral(": ") + styled.join(QStringLiteral("\n"))));
    }

    QTRY_VERIFY(people_popup->property("opened").toBool());
    // The popup stands in the window's overlay, beside the page.
    QQuickItem* above_search = pages.back().window->window().contentItem();
    QTRY_VERIFY_WITH_TIMEOUT(shown_as_written(above_search, raw) >= 1, 5000);
    QVERIFY(read_as_markup(above_search, raw).isEmpty());
    QCOMPARE(party.asked("/bait.png"), 0);

    QObject* qr_status = find_named(pages[0].window->item(), "qr_status");
    QVERIFY(qr_status != nullptr);
    QVERIFY(!text_of(qr_status).isEmpty());
    QCOMPARE(qr_status->property("textFormat").toInt(), plain_text);

    // The interaction line styles its own spans and escapes the value inside them.
    const QList<QQuickItem*> lines =
        testing::find_all_named(pages[2].window->item(), "interaction_line");
    QCOMPARE(lines.size(), 5);
    const QString top_line = text_of(lines.last());
    QVERIFY2(!top_line.contains(QStringLiteral("<img")), qPrintable(top_line));
    QVERIFY2(top_line.contains(QStringLiteral("&lt;img")), qPrintable(top_line));
    QVERIFY2(top_line.contains(QStringLiteral("&amp;amp;")), qPrintable(top_line));
  }
};

LOOMHAVEN_QT_SUITE(MarkupTest);

}  // namespace loomhaven

#include "markup_test.moc"
