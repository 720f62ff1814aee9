// The status line: its text and colour per report type, the order of reports made on
// several threads, and the debug log file.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <cstdio>
#include <fstream>
#include <thread>

#include "app/status_line.h"
#include "qt_suites.h"
#include "support/recording_sinks.h"

namespace loomhaven {

namespace {

// Reports go through a sink that stamps them with a fixed clock's time and hands them to the
// status line by way of the event loop, so the tests look for a new text only once the loop has
// run. The sink can also print failures to a stream and append to a log file, and both are read
// back right after the calls. All expected texts rest on this one instant, whose 250 milliseconds
// appear in none of them.
const DateTime may_first = *DateTime::make(2024, 5, 1, 9, 30, 0, 250);

// Line ends are stripped. A file that cannot be opened gives an empty list, just as an empty file
// does.
std::vector<std::string> lines_of(const QString& path) {
  std::ifstream in(path.toStdString());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

class StatusLineTest : public QObject {
  Q_OBJECT

 private slots:
  // Supplies the rows for the test below, which runs once per row. Column names and types must
  // match its QFETCH lines.
  void text_and_colour_per_type_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("success") << "SUCCESS"
                             << "开始运行..."
                             << "[2024-05-01 09:30:00] - [SUCCESS] 开始运行..."
                             << QColor("#4CAF50");
    QTest::newRow("info") << "INFO"
                          << "x"
                          << "[2024-05-01 09:30:00] - [INFO] x" << QColor("#2196F3");
    QTest::newRow("error") << "ERROR"
                           << "二维码获取问题：timeout"
                           << "[2024-05-01 09:30:00] - [ERROR] 二维码获取问题：timeout"
                           << QColor("#F44336");
    QTest::newRow("debug") << "DEBUG"
                           << "<li>"
                           << "[2024-05-01 09:30:00] - [DEBUG] <li>" << QColor("#FFEB3B");
    // An unknown type keeps its own name in the text and only borrows the colour of INFO.
    QTest::newRow("unknown type shows like info")
        << "WARN"
        << "y"
        << "[2024-05-01 09:30:00] - [WARN] y" << QColor("#2196F3");
  }

  void text_and_colour_per_type() {
    QFETCH(QString, type);
    QFETCH(QString, message);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    StatusLine line;
    testing::FixedClock clock(may_first);
    QueuedStatusSink sink(line, clock);
    sink.log(message.toStdString(), type.toStdString());
    // Carried over to the UI thread: nothing shows before the event loop runs.
    QVERIFY(line.text().isEmpty());
    QTRY_COMPARE(line.text(), text);
    QCOMPARE(line.colour(), colour);
  }

  // A failure is printed as its status line reads, so that it can be copied into a report;
  // text from outside in it cannot drive the terminal. Other reports are not printed.
  void failures_are_printed_as_well() {
    std::FILE* printed = std::tmpfile();
    QVERIFY(printed != nullptr);
    StatusLine line;
    testing::FixedClock clock(may_first);
    QueuedStatusSink sink(line, clock, {}, printed);
    sink.log("开始运行...", status::success);
    // The escape byte starts a terminal command that clears the screen. The hex escape ends at the
    // bracket, which is no hex digit.
    sink.log("获取消息时发生错误: \x1b[2Jboom", status::error);
    sink.log("已登录", status::info);
    // C requires a flush or a reposition between writing to a stream and reading from it;
    // rewinding also puts the reading at the start.
    std::fflush(printed);
    std::rewind(printed);
    std::string text(4096, '\0');
    // fread tells how many bytes there were, and the buffer is cut to that, so no padding zeros
    // enter the comparison.
    text.resize(std::fread(text.data(), 1, text.size(), printed));
    std::fclose(printed);
    // One line from three reports, as only the error is printed. The escape byte alone is replaced
    // by U+FFFD; the "[2J" after it stays as plain text.
    QCOMPARE(QString::fromStdString(text),
             QStringLiteral("[2024-05-01 09:30:00] - [ERROR] 获取消息时发生错误: \uFFFD[2Jboom\n"));
  }

  void reports_from_many_threads_arrive_in_the_order_made() {
    StatusLine line;
    QSignalSpy shown(&line, &StatusLine::changed);
    QStringList seen;
    // Notes the text at each change. Reading it only at the end would give just the last report.
    connect(&line, &StatusLine::changed, &line, [&] { seen.append(line.text()); });
    testing::FixedClock clock(may_first);
    QueuedStatusSink sink(line, clock);

    constexpr int threads = 4;
    constexpr int per_thread = 100;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&sink, t] {
        for (int i = 0; i < per_thread; ++i) {
          sink.log(std::to_string(t) + ":" + std::to_string(i));
        }
      });
    }
    // Joining blocks this thread without running its event loop, so the reports of all workers are
    // queued before the first one is shown.
    for (auto& worker : workers) worker.join();
    // All 4 * 100 = 400 reports must show up one by one: none is lost, and none is merged with a
    // later one.
    QTRY_COMPARE(seen.size(), threads * per_thread);

    // Each thread's reports keep their order; the last one made is the one left showing.
    std::vector<int> next(threads, 0);
    for (const QString& text : seen) {
      // For example, "[2024-05-01 09:30:00] - [INFO] 2:17" leaves "2:17", which is thread 2 and
      // its report 17. This relies on INFO being the type when none is given.
      const QString tail = text.section(QStringLiteral("[INFO] "), 1);
      const int t = tail.section(':', 0, 0).toInt();
      const int i = tail.section(':', 1, 1).toInt();
      // Each thread has its own counter, so the threads may interleave freely, but a skipped,
      // repeated or swapped report within one thread fails here.
      QCOMPARE(i, next[static_cast<std::size_t>(t)]);
      ++next[static_cast<std::size_t>(t)];
    }
    QCOMPARE(line.text(), seen.back());
  }

  void the_log_file_is_appended_only_when_given() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    {
      // The inner block closes this stream, so the line is in the file before the sink opens it.
      std::ofstream earlier(path.toStdString());
      earlier << "earlier line\n";
    }
    StatusLine line;
    testing::FixedClock clock(may_first);
    QueuedStatusSink with_file(line, clock, path.toStdString());
    with_file.log("开始运行...", status::success);
    with_file.log("second");
    // Lines in the file have the time but not the type, unlike the status line. The earlier line
    // survives, so the file is added to and not overwritten.
    const std::vector<std::string> expected{"earlier line", "[2024-05-01 09:30:00] - 开始运行...",
                                            "[2024-05-01 09:30:00] - second"};
    // Read without running the event loop and while the sink still exists: each line has reached
    // the file by the time log returns.
    QCOMPARE(lines_of(path), expected);

    const QString other = dir.filePath(QStringLiteral("other.txt"));
    QueuedStatusSink without_file(line, clock);
    without_file.log("nothing written");
    QVERIFY(!QFile::exists(other));
    // Looks through the whole folder, so a log written there under some other name would be
    // noticed too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"log.txt"});
  }
};

LOOMHAVEN_QT_SUITE(StatusLineTest);

}  // namespace loomhaven

#include "status_line_test.moc"
