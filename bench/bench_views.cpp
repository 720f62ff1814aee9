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
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include "export/export_records.h"
#include "fakeqzone/fake_qzone.h"
#include "model/endpoints.h"
#include "model/records.h"
#include "model/status.h"
#include "views/paginated_container.h"
#include "memories/wall_pictures.h"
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

// Times of the next frame: when the render thread starts drawing it (the scene is built and
// synchronised) and when it is on screen.
struct FrameTimes {
  double drawing_ms = -1;
  double shown_ms = -1;
};

// Waits for the next frame the window puts on screen; shown_ms stays negative after 10 s.
FrameTimes wait_for_frame(QQuickWindow& window, const QElapsedTimer& since) {
  QEventLoop loop;
  FrameTimes times;
  std::atomic<qint64> drawing{-1};
  const auto started = QObject::connect(
      &window, &QQuickWindow::beforeRendering, &window,
      [&] {
        qint64 none = -1;
        drawing.compare_exchange_strong(none, since.nsecsElapsed());
      },
      Qt::DirectConnection);
  const auto swapped = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
    times.shown_ms = static_cast<double>(since.nsecsElapsed()) / 1e6;
    loop.quit();
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  window.update();
  loop.exec();
  QObject::disconnect(started);
  QObject::disconnect(swapped);
  times.drawing_ms = static_cast<double>(drawing.load()) / 1e6;
  return times;
}

// One page file over its model, in the window that is already on screen (as the window's
// content area is when the navigation places a page).
std::unique_ptr<QQuickItem> place_page(QQmlEngine& engine, QQuickWindow& window, const char* file,
                                       QObject* model) {
  QQmlComponent component(
      &engine, QUrl(QStringLiteral("qrc:/qt/qml/Loomhaven/Views/") + QString::fromUtf8(file)));
  std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
      {{QStringLiteral("model"), QVariant::fromValue(model)}})));
  if (!page) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return page;
  }
  page->setParentItem(window.contentItem());
  page->setSize(window.size());
  return page;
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

  // The window and its graphics context exist before any page, as in the application.
  QQuickWindow window;
  window.resize(1000, 700);
  window.show();
  QElapsedTimer timer;
  timer.start();
  if (wait_for_frame(window, timer).shown_ms < 0) return 1;
  std::printf("empty window: first frame after %.1f ms (graphics set-up, not counted below)\n",
              ms(timer));

  {
    const std::vector<MessagePtr> all = messages(20000, endpoints, fake.origin());
    timer.restart();
    StateSnapshot feed;
    feed.all_messages = all;
    PictureWallModel wall(memories::wall_pictures(feed, {}));
    const auto page = place_page(engine, window, "PictureWallPage.qml", &wall);
    const FrameTimes frame = wait_for_frame(window, timer);
    if (!page || frame.shown_ms < 0) return 1;
    std::printf(
        "picture wall, %d pictures: drawing starts after %.1f ms, on screen after %.1f ms "
        "(target < 300 ms)\n",
        wall.rowCount(), frame.drawing_ms, frame.shown_ms);
  }

  {
    std::vector<MessagePtr> all = messages(100000, endpoints, fake.origin());
    auto records = std::make_shared<const std::vector<ListRecord>>(to_list_records(all));
    all.clear();
    timer.restart();
    PaginatedContainer view(*find_result_list("User"), records, status,
                            endpoints.placeholder_avatar);
    const auto page = place_page(engine, window, "ListPage.qml", &view);
    const FrameTimes first = wait_for_frame(window, timer);
    if (!page || first.shown_ms < 0) return 1;
    std::printf("list page, %zu messages: drawing starts after %.1f ms, on screen after %.1f ms\n",
                records->size(), first.drawing_ms, first.shown_ms);

    std::vector<double> built;
    std::vector<double> shown;
    for (int i = 0; i < 100; ++i) {
      timer.restart();
      view.nextPage();
      const FrameTimes frame = wait_for_frame(window, timer);
      if (frame.shown_ms < 0) return 1;
      built.push_back(frame.drawing_ms);
      shown.push_back(frame.shown_ms);
    }
    const auto report = [](const char* what, std::vector<double> values) {
      std::sort(values.begin(), values.end());
      double sum = 0;
      for (double v : values) sum += v;
      std::printf("  %s: mean %.2f ms, median %.2f ms, max %.2f ms\n", what,
                  sum / static_cast<double>(values.size()), values[values.size() / 2],
                  values.back());
    };
    std::printf("page change, 100 pages forward (target < 30 ms), now %s:\n",
                qPrintable(view.pageText()));
    report("until drawing starts", built);
    report("until on screen", shown);
  }
  std::printf("peak resident memory: %.1f MiB\n", static_cast<double>(peak_kib()) / 1024.0);
  return 0;
}
