// The page in the content area. Navigation and logout hand it the page they built; it
// tells the window which kind of page arrived through a signal of its own, so that the
// window shows each kind with its own file, and drops the page it replaces. With no page,
// the window shows its start page: the announcement and the archives to open.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <memory>

#include "model/timing.h"
#include "views/login_page_model.h"
#include "views/owner_list_page.h"
#include "views/paginated_container.h"
#include "views/picture_wall_model.h"
#include "views/summary_model.h"

namespace loomhaven {

class PageHost : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The window owns its content area")

 public:
  explicit PageHost(QObject* parent = nullptr) : QObject(parent) {}

  // The page shown; nothing while the start page is.
  QObject* current() const { return current_; }

  // Each takes the page over. A login page comes with the stop of its poller, raised
  // once the page is replaced.
  void show(LoginPageModel* page, std::shared_ptr<Cancellation> poller_stop);
  void show(SummaryModel* page);
  void show(PaginatedContainer* page);
  void show(PictureWallModel* page);
  void show(OwnerListPageModel* page);
  // Drops the page shown: the start page again.
  void show_start();

  // Stops the poller of the login page shown (the window closes).
  void stop_poller();

 signals:
  void loginPageShown(loomhaven::LoginPageModel* page);
  void summaryShown(loomhaven::SummaryModel* page);
  void listShown(loomhaven::PaginatedContainer* page);
  void picturesShown(loomhaven::PictureWallModel* page);
  void ownerListShown(loomhaven::OwnerListPageModel* page);
  void startShown();

 private:
  // Replaces the page; `announce` emits the signal of its kind.
  template <class Announce>
  void replace(QObject* page, std::shared_ptr<Cancellation> poller_stop, Announce announce);

  QPointer<QObject> current_;
  std::shared_ptr<Cancellation> poller_stop_;
};

}  // namespace loomhaven
