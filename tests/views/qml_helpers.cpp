/*
 * Shows a QML page in a window of its own and lets a test find, read and press what is on it. The
 * searches walk the tree of visual children from a given root, and most of them skip what is not
 * visible. PageWindow supplies that root through item(), which is null when the page could not be
 * created.
 */
#include "qml_helpers.h"

#include <QQmlComponent>
#include <QtTest/QtTest>
#include <algorithm>

namespace loomhaven::testing {

// Tries the root itself, then its QObject descendants, then each visual child in turn with the
// same steps. Hidden items are found too; null means that neither tree holds the name.
QObject* find_named(QObject* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  if (QObject* found = root->findChild<QObject*>(name, Qt::FindChildrenRecursively)) return found;
  QQuickItem* item = qobject_cast<QQuickItem*>(root);
  // A window is not an item, so the cast above gives null for it; its visual tree starts at the
  // content item.
  if (auto* window = qobject_cast<QQuickWindow*>(root)) item = window->contentItem();
  if (item) {
    for (QQuickItem* child : item->childItems()) {
      if (QObject* found = find_named(child, name)) return found;
    }
  }
  return nullptr;
}

// An item that is hidden is left out, but its children are still looked at.
QList<QQuickItem*> find_all_named(QQuickItem* root, const QString& name) {
  QList<QQuickItem*> found;
  if (!root) return found;
  if (root->objectName() == name && root->isVisible()) found << root;
  for (QQuickItem* child : root->childItems()) found << find_all_named(child, name);
  return found;
}

QString text_of(QObject* object) {
  return object ? object->property("text").toString() : QString{};
}

// Emits the button's clicked signal directly, without a mouse event, so the button's place and
// size do not matter. Returns false when the button is missing or disabled.
bool press(QObject* root, const QString& name) {
  QObject* button = find_named(root, name);
  return button && button->property("enabled").toBool() &&
         QMetaObject::invokeMethod(button, "clicked");
}

QStringList shown_texts(QQuickItem* root) {
  QStringList texts;
  if (!root || !root->isVisible()) return texts;
  // Matching by class name also covers types derived from these, and needs no private Qt Quick
  // headers.
  if (root->inherits("QQuickAbstractButton") || root->inherits("QQuickText")) {
    texts << root->property("text").toString();
    return texts;
  }
  for (QQuickItem* child : root->childItems()) texts << shown_texts(child);
  return texts;
}

// The search does not go into a button: one with another label ends that branch.
QQuickItem* button_reading(QQuickItem* root, const QString& text) {
  if (!root || !root->isVisible()) return nullptr;
  if (root->inherits("QQuickAbstractButton")) {
    return root->property("text").toString() == text ? root : nullptr;
  }
  for (QQuickItem* child : root->childItems()) {
    if (QQuickItem* found = button_reading(child, text)) return found;
  }
  return nullptr;
}

// The item must already be in a window and laid out. The point is in scene coordinates: an item of
// 100 by 40 at (10, 20) is clicked at (60, 40).
void click(QQuickItem* item) {
  const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(item->window(), Qt::LeftButton, {}, middle.toPoint());
}

// Looks just for pictures still loading, so a failed one counts as settled, and so does a null
// root.
bool pictures_settled(QQuickItem* root) {
  if (!root) return true;
  constexpr int loading = 2;  // Image.Loading
  if (root->isVisible() && root->inherits("QQuickImageBase") &&
      root->property("status").toInt() == loading) {
    return false;
  }
  const QList<QQuickItem*> children = root->childItems();
  return std::all_of(children.begin(), children.end(),
                     [](QQuickItem* child) { return pictures_settled(child); });
}

// The model goes in as an initial property, so the page's bindings have it from their first
// evaluation. When creation fails, the errors are printed as a warning and the window is shown
// empty.
PageWindow::PageWindow(QQmlEngine& engine, const QString& file, QObject* model, QVariantMap extra,
                       QSize size) {
  window_.resize(size);
  QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Loomhaven/Views/") + file));
  extra.insert(QStringLiteral("model"), QVariant::fromValue(model));
  item_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(extra)));
  if (!item_) qWarning() << component.errorString();
  if (item_) {
    // The engine finds the item's engine through its context; the window shows it.
    item_->setParentItem(window_.contentItem());
    item_->setSize(QSizeF(size));
  }
  window_.show();
}

}  // namespace loomhaven::testing
