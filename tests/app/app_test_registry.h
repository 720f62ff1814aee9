// One test binary for the window's suites: each suite registers itself by name, and ctest
// runs each suite as its own test by passing that name.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace loomhaven::testing {

using SuiteFactory = std::function<std::unique_ptr<QObject>()>;

std::map<std::string, SuiteFactory>& app_suites();

struct SuiteRegistration {
  SuiteRegistration(const char* name, SuiteFactory factory) {
    app_suites().emplace(name, std::move(factory));
  }
};

}  // namespace loomhaven::testing

#define LOOMHAVEN_APP_SUITE(Class)                                          \
  static const ::loomhaven::testing::SuiteRegistration Class##_registered { \
#Class, [] { return std::unique_ptr<QObject>(new Class); }              \
  }
