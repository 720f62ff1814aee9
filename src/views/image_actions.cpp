/*
 * Carries out the picture menu's copy, save and enlarge actions on the values passed with each
 * call. The actions that use the web address do nothing when is_web_picture refuses it, and saving
 * is left to the on_save callback.
 */
#include "views/image_actions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

#include "model/records.h"

namespace loomhaven {

bool is_web_picture(const QString& address) { return is_remote_picture(address.toStdString()); }

void ImageActions::copyLink(const QString& picture) {
  if (!is_web_picture(picture)) return;
  // The platform may have no clipboard (a headless session): then nothing happens.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(picture);
}

// A kept file that can't be read as an image falls through to the link, as does a source that is
// no local file.
void ImageActions::copyPicture(const QString& picture, const QString& source) {
  const QUrl url(source);
  if (url.isLocalFile()) {
    const QImage image(url.toLocalFile());
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!image.isNull() && clipboard != nullptr) {
      clipboard->setImage(image);
      return;
    }
  }
  copyLink(picture);
}

void ImageActions::savePicture(const QString& picture, const QString& saveName) {
  if (!is_web_picture(picture) || !on_save) return;
  on_save(picture.toStdString(), saveName.toStdString());
}

void ImageActions::showLarge(const QString& picture, const QString& source, QQuickItem* over) {
  if (!is_web_picture(picture) || over == nullptr || over->window() == nullptr) return;
  QQmlEngine* engine = qmlEngine(over);
  if (engine == nullptr) return;
  QQmlComponent component(engine,
                          QUrl(QStringLiteral("qrc:/qt/qml/Loomhaven/Views/BigPictureDialog.qml")));
  // Leaves 100 units of the window free but never goes below 100: a width of 1000 gives 900, a
  // width of 150 gives 100 and not 50.
  QQuickItem* host = over->window()->contentItem();
  QObject* dialog = component.createWithInitialProperties(
      {{QStringLiteral("source"), source},
       {QStringLiteral("parent"), QVariant::fromValue(host)},
       {QStringLiteral("maximumWidth"), std::max(host->width() - 100.0, 100.0)}},
      engine->rootContext());
  // Creation gives null when the QML fails to load; the reason is logged and no dialog opens.
  if (dialog == nullptr) {
    qWarning() << component.errorString();
    return;
  }
  // The dialog destroys itself once closed; until then the window's content holds it.
  dialog->setParent(host);
  // QML's destroy() is refused on objects that C++ owns, so this lets the dialog destroy itself.
  // The parent set just before keeps the garbage collector from taking it while it is open.
  QJSEngine::setObjectOwnership(dialog, QJSEngine::JavaScriptOwnership);
  QMetaObject::invokeMethod(dialog, "open");
}

}  // namespace loomhaven
