// A small HTTP/1.1 server on plain sockets, bound to 127.0.0.1: it keeps the request
// exactly as it came over the wire (raw query, header order) and can misbehave on
// purpose (slow, stalled, reset or cut-short answers), which test doubles need and
// ordinary server libraries hide.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fakeqzone {

struct WireRequest {
  std::string method;
  std::string target;  // as received: path, then "?" and the query when there is one
  std::string path;
  std::string query;                                         // raw, without "?"
  std::vector<std::pair<std::string, std::string>> headers;  // names lower-case, in order
};

enum class Delivery {
  normal,
  slow_headers,  // wait `delay` before anything is sent
  stall_body,    // send the head and half the body, wait `delay`, send the rest
  reset,         // abort the connection (TCP reset) without answering
  cut_short,     // declare the whole length, send half the body, close
  trickle,       // send the head, then the body one byte every `delay`
  endless,       // declare no length and send the body again and again until the client goes
};

struct Reply {
  int status = 200;
  // Content-Length and Connection are added by the server.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  Delivery delivery = Delivery::normal;
  std::chrono::milliseconds delay{0};
};

class MiniHttpServer {
 public:
  using Handler = std::function<Reply(const WireRequest&)>;

  explicit MiniHttpServer(Handler handler);
  ~MiniHttpServer();
  MiniHttpServer(const MiniHttpServer&) = delete;
  MiniHttpServer& operator=(const MiniHttpServer&) = delete;

  // Binds 127.0.0.1:port (0: the system picks) and serves on a thread of its own;
  // throws std::runtime_error when the port cannot be had.
  void start(int port = 0);
  // Ends every wait and connection; returns when all threads have ended.
  void stop();
  int port() const { return port_.load(); }

 private:
  void accept_loop();
  void serve(int fd);
  // Waits up to `duration`; false when the server is stopping.
  bool pause(std::chrono::milliseconds duration);
  void reap_finished();

  struct Connection {
    std::thread thread;
    std::atomic<bool> done{false};
  };

  Handler handler_;
  std::atomic<int> port_{0};
  int listen_fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::condition_variable stop_signal_;
  std::list<Connection> connections_;
};

}  // namespace fakeqzone
