// The window's suites: the whole window over the service double, its parts and dialogs.
#include <QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>

#include "qt_suites.h"

Q_IMPORT_QML_PLUGIN(LoomhavenPlugin)
Q_IMPORT_QML_PLUGIN(LoomhavenViewsPlugin)

int main(int argc, char* argv[]) {
  const QGuiApplication app(argc, argv);
  return loomhaven::testing::run_qt_suites(argc, argv);
}
