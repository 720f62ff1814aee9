/*
 * Keeps the registry of test suites and runs one or all of them, turning the outcome into an exit
 * code.
 */
#include "qt_suites.h"

#include <QtTest/QtTest>
#include <iostream>
#include <vector>

namespace loomhaven::testing {

// A local static is built on first use, so suites that register during static initialisation find
// the map ready whatever the order of the source files.
std::map<std::string, SuiteFactory>& qt_suites() {
  static std::map<std::string, SuiteFactory> suites;
  return suites;
}

int run_qt_suites(int argc, char* argv[]) {
  const std::string only = argc > 1 ? argv[1] : "";
  // QTest must not see the suite's name, which it would take for a test function: "prog PagingTest
  // -v2" is passed on as "prog -v2".
  std::vector<char*> test_args{argv[0]};
  for (int i = 2; i < argc; ++i) test_args.push_back(argv[i]);

  int failed = 0;
  bool ran = false;
  for (const auto& [name, make] : qt_suites()) {
    if (!only.empty() && name != only) continue;
    ran = true;
    const std::unique_ptr<QObject> suite = make();
    // qExec returns the number of failed tests, so the sum is 0 when all the suites passed.
    failed += QTest::qExec(suite.get(), static_cast<int>(test_args.size()), test_args.data());
  }
  // A misspelt name must not look like a pass, so it gets an exit code of its own.
  if (!ran) {
    std::cerr << "no suite named " << only << "\n";
    return 2;
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace loomhaven::testing
