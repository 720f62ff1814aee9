/*
 * Builds the page's whole content once, in the constructor: a heading, and for each year a map
 * with its number, label and card model. The rows are copies in plain values, so the models do not
 * refer back to the messages.
 */
#include "views/on_this_day_model.h"

#include <QVariantMap>

#include "views/card_rows.h"

namespace loomhaven {

OnThisDayModel::OnThisDayModel(const memories::OnThisDay& memories, const Lists& lists,
                               const std::string& placeholder_avatar,
                               const PictureSources& pictures, QObject* parent)
    : QObject(parent),
      heading_(QString::fromStdString(memories::on_this_day_heading(memories))),
      image_actions_(new ImageActions(this)) {
  for (const memories::MemoryYear& year : memories.years) {
    std::vector<MessageCardRow> rows;
    for (const memories::MemoryItem* item : year.items) {
      const MessagePtr& message = memories::message_of(lists, *item);
      // An item whose message is null is skipped; its year still gets an entry, if need be with no
      // cards.
      if (message) rows.push_back(message_card_row(*message, placeholder_avatar, pictures));
    }
    // The page model is the parent and deletes the card models; the map holds just a pointer.
    auto* cards = new MessageCardModel(this);
    cards->set_rows(std::move(rows));
    years_.append(QVariantMap{{QStringLiteral("year"), year.year},
                              {QStringLiteral("label"), QString::fromStdString(year.label)},
                              {QStringLiteral("cards"), QVariant::fromValue(cards)}});
  }
}

}  // namespace loomhaven
