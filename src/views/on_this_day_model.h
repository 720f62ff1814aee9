// The summary's 那年今日 card: the day shown and, for each earlier year newest first, its
// label and its items as the list pages' cards show them, pictures and their actions too.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <string>

#include "memories/on_this_day.h"
#include "views/image_actions.h"
#include "views/message_card_model.h"
#include "views/picture_sources.h"

namespace loomhaven {

class OnThisDayModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The card is made with its summary")
  // "12月21日", or why another day (or none) is shown.
  Q_PROPERTY(QString heading READ heading CONSTANT)
  Q_PROPERTY(bool empty READ empty CONSTANT)
  // Maps of "year", "label" and "cards" (a MessageCardModel), newest year first.
  Q_PROPERTY(QVariantList years READ years CONSTANT)
  Q_PROPERTY(loomhaven::ImageActions* imageActions READ imageActions CONSTANT)

 public:
  // `lists` are those the items were gathered from; only read here.
  OnThisDayModel(const memories::OnThisDay& memories, const Lists& lists,
                 const std::string& placeholder_avatar, const PictureSources& pictures,
                 QObject* parent = nullptr);

  QString heading() const { return heading_; }
  bool empty() const { return years_.isEmpty(); }
  QVariantList years() const { return years_; }
  ImageActions* imageActions() const { return image_actions_; }

 private:
  QString heading_;
  QVariantList years_;
  ImageActions* image_actions_;
};

}  // namespace loomhaven
