// The three actions of a picture's menu, on the list pages' cards and the picture wall's
// tiles. Each menu passes its own record's values, so no action ever acts on another
// record. Only web addresses are acted on.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <functional>
#include <string>

namespace loomhaven {

class ImageActions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Image actions are made by their page")

 public:
  explicit ImageActions(QObject* parent = nullptr) : QObject(parent) {}

  // "复制图片链接": the address onto the clipboard as plain text; nothing is reported.
  Q_INVOKABLE void copyLink(const QString& picture);
  // "复制图片": the picture itself onto the clipboard when the account's folder keeps it
  // (`source` a local file), else its address as "复制图片链接" puts it.
  Q_INVOKABLE void copyPicture(const QString& picture, const QString& source);
  // "保存图片": hands the download to on_save, which the application runs off the UI
  // thread and which reports as the picture download does.
  Q_INVOKABLE void savePicture(const QString& picture, const QString& saveName);
  // "查看大图": a new non-modal large-picture dialog on the window of `over`, showing the
  // picture from `source` (its address, or the file kept for it). It is made in the
  // engine's root context, so that it outlives the page or tile that opened it.
  Q_INVOKABLE void showLarge(const QString& picture, const QString& source, QQuickItem* over);

  std::function<void(const std::string& url, const std::string& file_name)> on_save;
};

// The rule every picture action and view follows.
bool is_web_picture(const QString& address);

}  // namespace loomhaven
