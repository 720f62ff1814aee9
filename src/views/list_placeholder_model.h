// A stand-in for the list pages and the picture wall until their views exist: the page's
// title and how many records it will show, read from the state at the moment of the press.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace loomhaven {

class ListPlaceholderModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("List pages are made by the application")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(int count READ count CONSTANT)

 public:
  ListPlaceholderModel(QString title, int count, QObject* parent = nullptr)
      : QObject(parent), title_(std::move(title)), count_(count) {}

  QString title() const { return title_; }
  int count() const { return count_; }

 private:
  QString title_;
  int count_;
};

}  // namespace loomhaven
