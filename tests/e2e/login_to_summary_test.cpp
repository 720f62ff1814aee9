// End to end: the window's logic logs in against the service double, harvests a whole
// account with zero-length waits, and shows a summary whose values match what the double
// generated, worked out here from the double's own item list. Then every list is opened
// and exported in every format, and the files are read back.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <map>
#include <set>

#include "app/app_controller.h"
#include "app/settings_storage.h"
#include "archive/held_source_lists.h"
#include "fakeqzone/fake_qzone.h"
#include "files/picture_name.h"
#include "service/curl_http_client.h"
#include "support/recording_sinks.h"
#include "views/login_page_model.h"
#include "views/paginated_container.h"
#include "views/picture_wall_model.h"
#include "views/summary_model.h"

namespace loomhaven {

namespace {

constexpr int account_items = 250;
const std::string nick = "小明";

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

std::string without(std::string text, const std::string& part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
  return text;
}

// The reader's clock stands still: a year-less date is read in its year, whatever the
// date the test runs on.
const DateTime reader_now{2024, 6, 1, 12, 0, 0};

// "2023年5月4日 12:34" or, for the current year of the feed, "5月4日 12:34"; a year-less
// date is read in the year of the reader's clock.
std::string as_date_time_text(const std::string& feed_time) {
  static const QRegularExpression pattern(
      QStringLiteral("^(?:(\\d+)年)?(\\d+)月(\\d+)日 (\\d+):(\\d+)$"));
  const QRegularExpressionMatch m = pattern.match(QString::fromStdString(feed_time));
  if (!m.hasMatch()) return "unreadable: " + feed_time;
  const int year = m.captured(1).isEmpty() ? reader_now.year : m.captured(1).toInt();
  return QStringLiteral("%1-%2-%3 %4:%5:00")
      .arg(year, 4, 10, QChar('0'))
      .arg(m.captured(2).toInt(), 2, 10, QChar('0'))
      .arg(m.captured(3).toInt(), 2, 10, QChar('0'))
      .arg(m.captured(4).toInt(), 2, 10, QChar('0'))
      .arg(m.captured(5).toInt(), 2, 10, QChar('0'))
      .toStdString();
}

struct Expected {
  int posts = 0;
  int leaves = 0;
  int people = 0;
  std::string earliest_time;
  std::string earliest_content;
  std::vector<std::string> ranking;  // "@{name} 交互{n}次", most first, first met on ties
};

Expected expected_from(const fakeqzone::FakeQzone& fake) {
  Expected e;
  std::vector<std::string> people;
  std::vector<std::pair<std::string, int>> counts;  // "name|uin" in order first met
  int earliest_post = -1;
  for (int i = 0; i < account_items; ++i) {  // item 0 is the newest
    const fakeqzone::FakeQzone::Item item = fake.item(i);
    if (item.has_author) {
      if (std::find(people.begin(), people.end(), item.author_uin) == people.end()) {
        people.push_back(item.author_uin);
      }
      const std::string key = item.author_name + "|" + item.author_uin;
      auto it = std::find_if(counts.begin(), counts.end(), [&](auto& c) { return c.first == key; });
      if (it == counts.end()) {
        counts.emplace_back(key, 1);
      } else {
        ++it->second;
      }
    }
    if (contains(item.content, "留言")) {
      ++e.leaves;
    } else if (!contains(item.content, "转发") && contains(item.content, nick)) {
      ++e.posts;
      earliest_post = i;
    }
  }
  e.people = static_cast<int>(people.size());
  if (earliest_post >= 0) {
    const auto item = fake.item(earliest_post);
    e.earliest_time = as_date_time_text(item.time_text);
    e.earliest_content = without(without(item.content, nick + " ："), nick);
  }
  std::stable_sort(counts.begin(), counts.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (std::size_t k = 0; k < counts.size() && k < 10; ++k) {
    const std::string name = counts[k].first.substr(0, counts[k].first.find('|'));
    e.ranking.push_back("@" + name + " 交互" + std::to_string(counts[k].second) + "次");
  }
  return e;
}

QByteArray read_all(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray{};
}

int occurrences(const QString& text, const QString& part) {
  return static_cast<int>(text.count(part));
}

// Rows of the workbook's first sheet as an independent reader (openpyxl) sees them.
QJsonArray workbook_rows(const QString& path) {
  // The system's Python: the one the install script gives openpyxl to.
  QProcess python;
  python.start(QFile::exists(QStringLiteral("/usr/bin/python3"))
                   ? QStringLiteral("/usr/bin/python3")
                   : QStringLiteral("python3"),
               {QStringLiteral(LOOMHAVEN_SOURCE_DIR "/tests/export/read_xlsx.py"), path});
  if (!python.waitForFinished(60000) || python.exitCode() != 0) return {};
  return QJsonDocument::fromJson(python.readAllStandardOutput())
      .object()
      .value(QStringLiteral("rows"))
      .toArray();
}

// The first record's distinctive text: a message's content, a person's number.
QString first_key(const std::vector<ListRecord>& records) {
  if (records.empty()) return {};
  if (const auto* m = std::get_if<MessagePtr>(&records.front())) {
    return QString::fromStdString((*m)->content.value_or(""));
  }
  return QString::fromStdString(std::get<UserPtr>(records.front())->uin);
}

}  // namespace

class LoginToSummaryTest : public QObject {
  Q_OBJECT

 private slots:
  void login_harvest_and_summary() {
    fakeqzone::Options options;
    options.items = account_items;
    options.qr_success_after = 3;
    options.nick = nick;
    fakeqzone::FakeQzone fake(options);
    fake.start();

    QTemporaryDir dir;
    CurlHttpClient http;
    testing::CountingSleeper sleeper;
    SettingsClientStorage storage(dir.filePath(QStringLiteral("settings.ini")));
    const testing::FixedClock clock(reader_now);
    AppServices services(http, Endpoints::all_at(fake.origin()), clock, sleeper, storage);
    const std::string folder = dir.path().toStdString();
    services.platform = [folder] { return PlatformInfo{"Linux", folder, folder}; };
    services.debug = false;
    AppController app(std::move(services));

    app.changeRoute(NavigationRoute::for_tag("GetContent"));
    auto* page = qobject_cast<LoginPageModel*>(app.page());
    QVERIFY(page != nullptr);
    QTRY_VERIFY(!page->qrSource().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!app.navigation()->locked(), 120000);
    QTRY_VERIFY(qobject_cast<SummaryModel*>(app.page()) != nullptr);
    auto* summary = qobject_cast<SummaryModel*>(app.page());
    QVERIFY(summary != nullptr);

    const Expected expected = expected_from(fake);
    QVERIFY(expected.posts > 0 && expected.leaves > 0 && expected.ranking.size() == 10);
    QCOMPARE(summary->username(), QString::fromStdString(nick));
    QCOMPARE(summary->posts(), expected.posts);
    QCOMPARE(summary->leaves(), expected.leaves);
    QCOMPARE(summary->people(), expected.people);
    QCOMPARE(summary->earliestTime().toStdString(), expected.earliest_time);
    QCOMPARE(summary->earliestContent().toStdString(), expected.earliest_content);
    const std::string top =
        expected.ranking.front().substr(1, expected.ranking.front().find(" 交互") - 1);
    QCOMPARE(summary->topPerson().toStdString(), top);
    RankingModel* ranking = summary->ranking();
    QCOMPARE(ranking->rowCount(), 10);
    for (int row = 0; row < 10; ++row) {
      const QModelIndex index = ranking->index(row);
      QCOMPARE(ranking->data(index, RankingModel::PositionRole).toString(),
               QString::number(row + 1) + ".");
      QCOMPARE(ranking->data(index, RankingModel::LabelRole).toString().toStdString(),
               expected.ranking[static_cast<std::size_t>(row)]);
    }
    QTRY_COMPARE(summary->quoteText(),
                 QStringLiteral("一言: 人生若只如初见，何事秋风悲画扇。\n出自: 木兰词"));

    // What the harvest left behind: the probe's count and the output folder.
    QCOMPARE(storage.number("123456789_message_count"),
             std::optional<long long>(account_items - 1));
    QVERIFY(QDir(dir.filePath(QStringLiteral("123456789"))).exists());
    // The paced requests asked for their 2-second waits; none was spent for real.
    const auto waits = sleeper.waits();
    QVERIFY(std::count(waits.begin(), waits.end(), std::chrono::milliseconds(2000)) >= 3);
    QTRY_VERIFY(app.statusLine()->text().endsWith(QStringLiteral("[SUCCESS] 获取成功！")));

    // Every list opened and exported in every format its menu offers.
    const QString out = dir.filePath(QStringLiteral("123456789")) + "/123456789_";
    for (const char* tag : {"User", "Leave", "Friends", "Forward", "Other"}) {
      app.changeRoute(NavigationRoute::for_tag(tag));
      auto* view = qobject_cast<PaginatedContainer*>(app.page());
      QVERIFY2(view != nullptr, tag);
      view->didMount();
      const std::vector<ListRecord>& records = *view->records();
      const bool people = tag == std::string_view{"Friends"};
      QVERIFY2(!records.empty(), tag);
      QCOMPARE(view->exportItems().size(), people ? 3 : 4);
      for (int item = 0; item < view->exportItems().size(); ++item) {
        view->exportAt(item);
        QTRY_VERIFY_WITH_TIMEOUT(!view->exporting(), 60000);
      }
      const QString base = out + view->title() + "_data.";
      const auto size = static_cast<qsizetype>(records.size());

      const QJsonArray json = QJsonDocument::fromJson(read_all(base + "json")).array();
      QCOMPARE(json.size(), size);
      QCOMPARE(json.first().toObject().value(people ? "uin" : "content").toString(),
               first_key(records));

      const QJsonArray rows = workbook_rows(base + "xlsx");
      QCOMPARE(rows.size(), size + 1);  // with the header row
      QCOMPARE(rows.at(0).toArray().at(0).toObject().value("v").toString(), QStringLiteral("Type"));
      QCOMPARE(rows.at(1).toArray().at(0).toObject().value("v").toString(),
               people ? QStringLiteral("User") : QStringLiteral("Message"));

      const QString markdown = QString::fromUtf8(read_all(base + "md"));
      QVERIFY(markdown.startsWith("# " + view->title() + "\n"));
      QCOMPARE(occurrences(markdown, people ? "\n## 用户: " : "\n## 消息来自: "), int(size));

      if (!people) {
        const QString html = QString::fromUtf8(read_all(base + "html"));
        QCOMPARE(occurrences(html, QStringLiteral("<div class=\"card\">")), int(size));
        QCOMPARE(occurrences(html, QStringLiteral("http://127.0.0.1")) -
                     occurrences(html, QStringLiteral("/g?b=qq&amp;nk=")) -
                     occurrences(html, QStringLiteral("/50\"")),
                 0);  // every post picture refers to its saved copy
      } else {
        QVERIFY(!QFile::exists(base + "html"));
      }
    }
    // Every post picture of the lists was saved beside the pages, once per address; and
    // after the harvest every picture of the owner's post list, once, at its largest size.
    std::set<std::string> pictures;
    for (const MessagePtr& m : app.scope()->state->snapshot().all_messages) {
      if (m->images && m->images->starts_with("http")) pictures.insert(*m->images);
    }
    QVERIFY(!pictures.empty());
    const auto owner =
        held_source_lists_in(dir.filePath(QStringLiteral("123456789")).toStdString());
    QVERIFY(owner.posts.has_value());
    for (const sources::Post& post : *owner.posts) {
      for (const sources::PostPicture& picture : post.pictures) {
        pictures.insert(picture.best_address());
      }
    }
    const QDir images(dir.filePath(QStringLiteral("123456789/images")));
    QTRY_COMPARE(images.entryList(QDir::Files).size(), static_cast<qsizetype>(pictures.size()));
    for (const std::string& address : pictures) {
      QVERIFY2(images.exists(QString::fromStdString(picture_file_name(address))), address.c_str());
    }

    // The wall: one tile per message with a web picture, equal addresses kept apart.
    app.changeRoute(NavigationRoute::for_tag("Pictures"));
    auto* wall = qobject_cast<PictureWallModel*>(app.page());
    QVERIFY(wall != nullptr);
    const auto all = app.scope()->state->snapshot().all_messages;
    QCOMPARE(wall->rowCount(),
             static_cast<int>(std::count_if(all.begin(), all.end(), [](const MessagePtr& m) {
               return m->images && m->images->starts_with("http://");
             })));
    app.shutdown();
  }
};

}  // namespace loomhaven

QTEST_MAIN(loomhaven::LoginToSummaryTest)
#include "login_to_summary_test.moc"
