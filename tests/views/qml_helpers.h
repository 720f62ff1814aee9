// Helpers for the tests that show QML pages offscreen: finding items by name, pressing
// buttons, and one page file shown over its model in a window of its own.
#pragma once

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

namespace loomhaven::testing {

// Looks through the object tree and, since delegates made by a Repeater have a visual
// parent only, through the visual tree as well.
QObject* find_named(QObject* root, const QString& name);
// Every visible item of that name in the visual tree, in the order of the tree.
QList<QQuickItem*> find_all_named(QQuickItem* root, const QString& name);
QString text_of(QObject* object);
// Clicks the named button when it is enabled.
bool press(QObject* root, const QString& name);
// The texts a person reads under `root`, in the order of the visual tree: every visible
// text and button (a button's label once, not again for the text inside it).
QStringList shown_texts(QQuickItem* root);
// The visible button under `root` that reads `text`; null when none does.
QQuickItem* button_reading(QQuickItem* root, const QString& text);
// A left click in the middle of `item`, where a person would click.
void click(QQuickItem* item);
// Whether every visible picture under `root` is done loading, well or not: the state to
// wait for before a page is left, so that a picture that cannot load shows as a warning.
bool pictures_settled(QQuickItem* root);

class PageWindow {
 public:
  PageWindow(QQmlEngine& engine, const QString& file, QObject* model, QVariantMap extra = {},
             QSize size = QSize(1000, 640));
  QQuickItem* item() const { return item_.get(); }
  QQuickWindow& window() { return window_; }

 private:
  QQuickWindow window_;
  std::unique_ptr<QQuickItem> item_;
};

}  // namespace loomhaven::testing
