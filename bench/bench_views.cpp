// Benchmark of the views: the picture wall over 20,000 pictures and a list page over
// 100,000 messages paged forward 100 times. Prints the time to the first frame, the time
// per page change (to the frame that shows it) and the peak resident memory. Pictures come
// from the service double on 127.0.0.1 and load after the first frame, as in the window.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "export/export_records.h"
#include "fakeqzone/fake_qzone.h"
#include "model/endpoints.h"
#include "model/records.h"
#include "model/status.h"
#include "views/paginated_container.h"
#include "views/picture_wall_model.h"

Q_IMPORT_QML_PLUGIN(LoomhavenViewsPlugin)

namespace {

using namespace loomhaven;

class QuietStatus final : public StatusSink {
 protected:
  void report(std::string_view, std::string_view) override {}
};

std::vector<MessagePtr> messages(int count, const Endpoints& endpoints, const std::string& origin) {
  std::vector<MessagePtr> all;
  all.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto m = std::make_shared<Message>();
    m->user = std::make_shared<User>(std::to_string(10000 + i % 500),
                                     "好友" + std::to_string(i % 500), endpoints);
    m->time = DateTime::make(2020, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 60);
    m->content = "第 " + std::to_string(i) + " 条说说，内容长短不一，用来看看卡片的排版。";
    m->images = origin + "/pic/" + std::to_string(i % 997) + ".jpg";
    if (i % 3 == 0)
      m->comment = std::make_shared<Comment>(Comment{nullptr, {}, "评论 " + std::to_string(i)});
    all.push_back(std::move(m));
  }
  return all;
}

// Waits for the next frame the window puts on screen; false after 10 seconds.
bool wait_for_frame(QQuickWindow& window) {
  QEventLoop loop;
  bool swapped = false;
  const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
    swapped = true;
    loop.quit();
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  window.update();
  loop.exec();
  QObject::disconnect(connection);
  return swapped;
}

struct Shown {
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> page;
};

Shown show_page(QQmlEngine& engine, const char* file, QObject* model) {
  Shown shown{std::make_unique<QQuickWindow>(), nullptr};
  shown.window->resize(1000, 700);
  QQmlComponent component(
      &engine, QUrl(QStringLiteral("qrc:/qt/qml/Loomhaven/Views/") + QString::fromUtf8(file)));
  shown.page.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
      {{QStringLiteral("model"), QVariant::fromValue(model)}})));
  if (!shown.page) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return shown;
  }
  shown.page->setParentItem(shown.window->contentItem());
  shown.page->setSize(QSizeF(1000, 700));
  shown.window->show();
  return shown;
}

long peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double ms(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  fakeqzone::FakeQzone fake;
  fake.start();
  const Endpoints endpoints = Endpoints::all_at(fake.origin());
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QuietStatus status;
  std::printf("platform %s, Qt %s\n", qPrintable(QGuiApplication::platformName()), qVersion());

  {
    const std::vector<MessagePtr> all = messages(20000, endpoints, fake.origin());
    QElapsedTimer timer;
    timer.start();
    PictureWallModel wall(all);
    Shown shown = show_page(engine, "PictureWallPage.qml", &wall);
    if (!shown.page || !wait_for_frame(*shown.window)) return 1;
    std::printf("picture wall, %d pictures: first frame after %.1f ms (target < 300 ms)\n",
                wall.rowCount(), ms(timer));
  }

  {
    std::vector<MessagePtr> all = messages(100000, endpoints, fake.origin());
    auto records = std::make_shared<const std::vector<ExportRecord>>(to_export_records(all));
    all.clear();
    QElapsedTimer timer;
    timer.start();
    PaginatedContainer view(records, 2, QStringLiteral("说说列表"), status,
                            endpoints.placeholder_avatar);
    Shown shown = show_page(engine, "ListPage.qml", &view);
    if (!shown.page || !wait_for_frame(*shown.window)) return 1;
    std::printf("list page, %zu messages: first frame after %.1f ms\n", records->size(), ms(timer));

    std::vector<double> changes;
    for (int i = 0; i < 100; ++i) {
      timer.restart();
      view.nextPage();
      if (!wait_for_frame(*shown.window)) return 1;
      changes.push_back(ms(timer));
    }
    std::sort(changes.begin(), changes.end());
    double sum = 0;
    for (double c : changes) sum += c;
    std::printf(
        "page change (to its frame), 100 pages: mean %.2f ms, median %.2f ms, max %.2f ms "
        "(target < 30 ms); now %s\n",
        sum / 100.0, changes[50], changes.back(), qPrintable(view.pageText()));
  }
  std::printf("peak resident memory: %.1f MiB\n", static_cast<double>(peak_kib()) / 1024.0);
  return 0;
}
