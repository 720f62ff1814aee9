// Benchmark of the window on an archive of 100,000 messages: from the press of "打开" on
// the start page until the summary is on screen (the archive opened, its lists read and
// post-processed, the summary with its chart built and drawn). Prints the time until the
// lists are ready and until the frame that shows the summary, for several openings; then
// the time until the summary's memories are gathered, and from a tap on the chart's
// busiest year until the frame that shows its review; from the tap on "全部说说" (10,000 posts
// with their pictures saved) until its first page is on screen, and from ">" until the next
// page is; and the peak resident memory.
// Nothing is requested from any network.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/app_controller.h"
#include "app/settings_storage.h"
#include "archive_filler/generated_archive.h"
#include "fakeqzone/pictures.h"
#include "views/owner_list_page.h"
#include "views/summary_model.h"

Q_IMPORT_QML_PLUGIN(LoomhavenPlugin)
Q_IMPORT_QML_PLUGIN(LoomhavenViewsPlugin)

namespace {

using namespace loomhaven;
namespace fs = std::filesystem;

constexpr int messages = 100000;
constexpr int posts = 10000;
constexpr int openings = 5;

class NoNetwork final : public HttpClient {
 public:
  HttpResponse get(const HttpRequest&) override {
    ++requests;
    throw HttpError("no network");
  }
  int requests = 0;
};

double ms(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// Runs the event loop until `done` holds, for at most `limit_ms`.
bool wait_until(const std::function<bool()>& done, int limit_ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// The time of the next frame put on screen; negative after 10 s.
double next_frame(QQuickWindow& window, const QElapsedTimer& since) {
  QEventLoop loop;
  double shown = -1;
  const auto swapped = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
    shown = ms(since);
    loop.quit();
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  window.update();
  loop.exec();
  QObject::disconnect(swapped);
  return shown;
}

// The figures of several runs, and each run's in the order they ran (the first one pays
// for what later ones find ready).
void report(const char* what, std::vector<double> values) {
  std::string each;
  for (double v : values) each += (each.empty() ? "" : ", ") + std::to_string(std::lround(v));
  std::sort(values.begin(), values.end());
  double sum = 0;
  for (double v : values) sum += v;
  std::printf("  %s: mean %.0f ms, median %.0f ms, min %.0f ms, max %.0f ms (in turn: %s)\n", what,
              sum / static_cast<double>(values.size()), values[values.size() / 2], values.front(),
              values.back(), each.c_str());
}

// Opens the archive once more, waits for its memories, then taps the bar of the year with
// the most posts several times, each time until its review is on screen and back.
bool measure_year_pages(AppController& controller, ArchiveListModel& archives,
                        QQuickWindow& window) {
  QElapsedTimer timer;
  timer.start();
  archives.open(0);
  SummaryModel* summary = nullptr;
  if (!wait_until(
          [&] {
            summary = qobject_cast<SummaryModel*>(controller.page());
            return summary != nullptr && summary->onThisDay() != nullptr;
          },
          60000)) {
    return false;
  }
  const double gathered = ms(timer);
  const QVariantList bars = summary->years()->bars();
  int busiest = 0;
  for (int i = 0; i < bars.size(); ++i) {
    if (bars[i].toMap().value(QStringLiteral("count")).toInt() >
        bars[busiest].toMap().value(QStringLiteral("count")).toInt()) {
      busiest = i;
    }
  }
  next_frame(window, timer);
  std::vector<double> shown;
  for (int i = 0; i < openings; ++i) {
    timer.restart();
    summary->years()->tapBar(busiest);
    if (summary->review() == nullptr) return false;
    const double frame = next_frame(window, timer);
    if (frame < 0) return false;
    shown.push_back(frame);
    summary->closeReview();
    next_frame(window, timer);
  }
  std::printf("the summary's memories gathered %.0f ms after the press of 打开\n", gathered);
  std::printf("the review of %s (its busiest year), %d times:\n",
              qPrintable(bars[busiest].toMap().value(QStringLiteral("label")).toString()),
              openings);
  report("from the tap until the year page is on screen", shown);
  return true;
}

// Taps "全部说说" several times, each time until its first page's cards are read and on
// screen, then ">" until the next page's are.
bool measure_post_pages(AppController& controller, QQuickWindow& window) {
  std::vector<double> first;
  std::vector<double> next;
  int pictures_shown = 0;
  for (int i = 0; i < openings; ++i) {
    QElapsedTimer timer;
    timer.start();
    controller.changeRoute(NavigationRoute::for_tag("AllPosts"));
    auto* page = qobject_cast<OwnerListPageModel*>(controller.page());
    if (page == nullptr) return false;
    if (!wait_until([&] { return page->pageText() != QString() && !page->loading(); }, 60000)) {
      return false;
    }
    const double frame = next_frame(window, timer);
    if (frame < 0 || page->postCards()->rowCount() == 0) return false;
    first.push_back(frame);
    pictures_shown = 0;
    for (int r = 0; r < page->postCards()->rowCount(); ++r) {
      pictures_shown +=
          static_cast<int>(page->postCards()
                               ->data(page->postCards()->index(r), PostCardModel::PicturesRole)
                               .toList()
                               .size());
    }
    timer.restart();
    page->nextPage();
    if (!wait_until([&] { return !page->loading(); }, 60000)) return false;
    const double shown = next_frame(window, timer);
    if (shown < 0) return false;
    next.push_back(shown);
  }
  std::printf("全部说说 of %d posts, %d times (%d pictures on the first page):\n", posts, openings,
              pictures_shown);
  report("from the tap until the first page is on screen (target 150 ms)", first);
  report("from > until the next page is on screen (target 100 ms)", next);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::printf("platform %s, Qt %s\n", qPrintable(QGuiApplication::platformName()), qVersion());

  const fs::path base = fs::temp_directory_path() /
                        ("loomhaven-bench-window-" + std::to_string(std::random_device{}()));
  fs::create_directories(base);
  QElapsedTimer timer;
  timer.start();
  archive_filler::GeneratedAccount account;
  account.items = messages;
  account.owner_lists = true;
  account.posts = posts;
  account.save_pictures = true;
  archive_filler::write_generated_archive(base, account);
  std::printf(
      "archive of %d messages and %d posts, their pictures saved, written in %.1f s "
      "(not counted)\n",
      messages, posts, ms(timer) / 1000);

  NoNetwork network;
  RealSleeper sleeper;
  SettingsClientStorage storage(QString::fromStdString((base / "settings.ini").string()));
  Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");
  std::ofstream(base / "logo.png", std::ios::binary) << fakeqzone::keyed_png(3, 80);
  endpoints.logo = QUrl::fromLocalFile(QString::fromStdString((base / "logo.png").string()))
                       .toString()
                       .toStdString();
  AppServices services(network, endpoints, system_clock(), sleeper, storage);
  services.platform = [base] { return PlatformInfo{"Linux", base, base}; };
  int result = 1;
  {
    AppController controller(std::move(services));
    controller.load_archives();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&controller)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Loomhaven/Main.qml")));
    auto* window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ArchiveListModel& archives = *controller.archives();
    if (window != nullptr && next_frame(*window, timer) >= 0 &&
        wait_until([&] { return !archives.loading() && archives.rowCount() == 1; }, 60000)) {
      std::vector<double> ready;
      std::vector<double> shown;
      bool summary_shown = false;
      QObject::connect(controller.pages(), &PageHost::summaryShown, [&] {
        summary_shown = true;
        ready.push_back(ms(timer));
      });
      for (int i = 0; i < openings; ++i) {
        summary_shown = false;
        timer.restart();
        archives.open(0);
        if (!wait_until([&] { return summary_shown; }, 60000)) break;
        const double frame = next_frame(*window, timer);
        if (frame < 0) break;
        shown.push_back(frame);
        // Back to the start page, not counted.
        controller.logout();
        wait_until([&] { return !archives.loading(); }, 60000);
        next_frame(*window, timer);
      }
      if (static_cast<int>(shown.size()) == openings) {
        std::printf("opening an archive of %d messages from the start page, %d times:\n", messages,
                    openings);
        report("until the lists are read and the summary made", ready);
        report("until the summary is on screen", shown);
        result = measure_year_pages(controller, archives, *window) &&
                         measure_post_pages(controller, *window)
                     ? 0
                     : 1;
        std::printf("requests sent: %d\n", network.requests);
      }
    }
    controller.shutdown();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  std::error_code ec;
  fs::remove_all(base, ec);
  return result;
}
