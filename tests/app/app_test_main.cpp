// Runs one registered suite (its name is the first argument) or, without arguments, all.
#include <QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest/QtTest>
#include <iostream>

#include "app_test_registry.h"

Q_IMPORT_QML_PLUGIN(LoomhavenPlugin)
Q_IMPORT_QML_PLUGIN(LoomhavenViewsPlugin)

namespace loomhaven::testing {

std::map<std::string, SuiteFactory>& app_suites() {
  static std::map<std::string, SuiteFactory> suites;
  return suites;
}

}  // namespace loomhaven::testing

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  const std::string only = argc > 1 ? argv[1] : "";
  // QTest reads its own options from what follows the suite's name.
  std::vector<char*> test_args{argv[0]};
  for (int i = 2; i < argc; ++i) test_args.push_back(argv[i]);

  int failed = 0;
  bool ran = false;
  for (const auto& [name, make] : loomhaven::testing::app_suites()) {
    if (!only.empty() && name != only) continue;
    ran = true;
    const std::unique_ptr<QObject> suite = make();
    failed += QTest::qExec(suite.get(), static_cast<int>(test_args.size()), test_args.data());
  }
  if (!ran) {
    std::cerr << "no suite named " << only << "\n";
    return 2;
  }
  return failed == 0 ? 0 : 1;
}
