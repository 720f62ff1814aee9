// The Qt test binaries (the views' and the window's) hold many suites each: every suite
// registers itself by name, and ctest runs each suite as its own test by passing that name.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace loomhaven::testing {

using SuiteFactory = std::function<std::unique_ptr<QObject>()>;

std::map<std::string, SuiteFactory>& qt_suites();

struct SuiteRegistration {
  SuiteRegistration(const char* name, SuiteFactory factory) {
    qt_suites().emplace(name, std::move(factory));
  }
};

// Runs the suite named by the first argument or, without arguments, every suite; QTest
// reads its own options from what follows the name. Needs the application object made.
int run_qt_suites(int argc, char* argv[]);

}  // namespace loomhaven::testing

#define LOOMHAVEN_QT_SUITE(Class)                                           \
  static const ::loomhaven::testing::SuiteRegistration Class##_registered { \
#Class, [] { return std::unique_ptr<QObject>(new Class); }              \
  }
