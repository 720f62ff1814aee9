// Work off the UI thread, and its answer carried back to the UI thread only while the
// object waiting for it still lives: short work (searches, warm-ups, quotes, picture saves,
// reading archives) in a small pool, long work (login pollers, polls, exports) on a thread
// of its own. Every thread is joined when the window closes, before anything the work uses
// goes away.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>

#include "app/worker_threads.h"
#include "model/status.h"
#include "model/task_pool.h"
#include "model/timing.h"

namespace loomhaven {

// Whether work ends soon by itself (the pool), or may wait on the network or the service
// for long (a thread of its own, so that it holds up no short work).
enum class WorkLength { brief, lasting };

class BackgroundWork : public QObject {
 public:
  // `status` hears the failures that work lets through; it must outlive this object.
  explicit BackgroundWork(StatusSink& status, QObject* parent = nullptr);
  ~BackgroundWork() override;

  // Runs `work` off the UI thread. A failure it lets through is reported, unless `login`
  // (the login it works for) has ended by then. False when no thread could be started
  // (that is reported too) or once stopped.
  bool run(std::function<void()> work, const Cancellation* login = nullptr,
           WorkLength length = WorkLength::brief);

  // Runs `work` off the UI thread, then `done(*receiver, result)` on the UI thread, unless
  // the receiver is gone by then. `receiver` is taken on the UI thread.
  template <class Receiver, class Work, class Done>
  bool run_then(Receiver* receiver, Work work, Done done, const Cancellation* login = nullptr,
                WorkLength length = WorkLength::brief) {
    return run(
        [this, target = QPointer<Receiver>(receiver), work = std::move(work),
         done = std::move(done)]() mutable {
          post(target, [done = std::move(done), result = work()](Receiver& r) { done(r, result); });
        },
        login, length);
  }

  // Carries `call(*receiver)` over to the UI thread, from any thread; dropped when the
  // receiver is gone by then. The pointer was taken on the UI thread.
  template <class Receiver, class Call>
  void post(QPointer<Receiver> receiver, Call call) {
    QMetaObject::invokeMethod(
        this,
        [receiver = std::move(receiver), call = std::move(call)]() mutable {
          if (receiver) call(*receiver);
        },
        Qt::QueuedConnection);
  }

  // Carries `call` over to the UI thread, where it runs while this object lives: for
  // calls on the objects the window keeps until it closes.
  void post(std::function<void()> call);

  // No new work from now on; waits for every thread. Their work was asked to end first.
  void stop();
  // Work queued or running.
  std::size_t running() const { return threads_.running() + pool_.pending(); }

 private:
  StatusSink& status_;
  bool stopped_ = false;
  WorkerThreads threads_;
  TaskPool pool_{4};
};

}  // namespace loomhaven
