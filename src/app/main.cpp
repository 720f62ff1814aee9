// The application's entry: the toolkit, the window's font and icon, the real services,
// the window's root object, and the QML window it is handed to.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QUrl>
#include <QtQml/QQmlExtensionPlugin>

#include "app/app_controller.h"
#include "app/settings_storage.h"
#include "desktop/desktop_notifier.h"
#include "desktop/launcher_progress.h"
#include "desktop/secret_service_logins.h"
#include "loomhaven/build_settings.h"
#include "service/curl_http_client.h"

Q_IMPORT_QML_PLUGIN(LoomhavenPlugin)
Q_IMPORT_QML_PLUGIN(LoomhavenViewsPlugin)

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Pellwick"));
  QCoreApplication::setApplicationName(QStringLiteral("Loomhaven"));

  // The theme font, with a CJK face to fall back on where it is not installed.
  QFont font(QStringLiteral("Microsoft YaHei"));
  font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")});
  QGuiApplication::setFont(font);
  // From the executable's own resources, so that the icon shows whatever folder the
  // window was started in; the desktop entry's name lets a Wayland shell pair the window
  // with the menu entry and its theme icon.
  QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/icon.ico")));
  constexpr std::string_view app_id = loomhaven::build::app_id;
  QGuiApplication::setDesktopFileName(
      QString::fromUtf8(app_id.data(), static_cast<qsizetype>(app_id.size())));

  using namespace loomhaven;
  CurlHttpClient http;
  const Endpoints& endpoints = Endpoints::from_build();
  RealSleeper sleeper;
  SettingsClientStorage storage;
  AppServices services{http, endpoints, system_clock(), sleeper, storage};
  services.open_url = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  if constexpr (build::is_debug) services.log_file = "log.txt";
  services.failures = stdout;
  desktop::SecretServiceLogins kept_logins;
  desktop::FreedesktopNotifier notifier;
  desktop::UnityLauncherProgress launcher;
  services.kept_logins = &kept_logins;
  services.notifier = &notifier;
  services.launcher = &launcher;
  // Installed beside the window; a scheduled daily update runs it.
  const std::filesystem::path exporter =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "loomhaven-cli";
  if (std::filesystem::exists(exporter)) services.exporter = exporter;

  AppController controller(std::move(services));
  // Fetched off the UI thread: the window opens at once, however slow the host.
  controller.load_announcement();
  controller.load_archives();
  // Closing the window ends every login's work before the services go away.
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &controller, &AppController::shutdown);

  QQmlApplicationEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&controller)}});
  engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Loomhaven/Main.qml")));
  if (engine.rootObjects().isEmpty()) return 1;

  controller.started();
  return QGuiApplication::exec();
}
