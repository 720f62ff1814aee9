#include "app/page_host.h"

namespace loomhaven {

template <class Announce>
void PageHost::replace(QObject* page, std::shared_ptr<Cancellation> poller_stop,
                       Announce announce) {
  // A login page that is replaced stops polling; a harvest it started goes on.
  stop_poller();
  QPointer<QObject> old = current_;
  if (page) page->setParent(this);
  current_ = page;
  poller_stop_ = std::move(poller_stop);
  announce();
  // Deleted after the page's QML item, whose destruction was queued during the signal.
  if (old) old->deleteLater();
}

void PageHost::show(LoginPageModel* page, std::shared_ptr<Cancellation> poller_stop) {
  replace(page, std::move(poller_stop), [this, page] { emit loginPageShown(page); });
}

void PageHost::show(SummaryModel* page) {
  replace(page, nullptr, [this, page] { emit summaryShown(page); });
}

void PageHost::show(PaginatedContainer* page) {
  replace(page, nullptr, [this, page] { emit listShown(page); });
}

void PageHost::show(PictureWallModel* page) {
  replace(page, nullptr, [this, page] { emit picturesShown(page); });
}

void PageHost::show(OwnerListPageModel* page) {
  replace(page, nullptr, [this, page] { emit ownerListShown(page); });
}

void PageHost::show_start() {
  replace(nullptr, nullptr, [this] { emit startShown(); });
}

void PageHost::stop_poller() {
  if (poller_stop_) poller_stop_->cancel();
}

}  // namespace loomhaven
