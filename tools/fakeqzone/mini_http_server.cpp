/*
 * Accepts loopback connections on one thread and answers each on a thread of its own, one request
 * per connection. A connection thread reads the head, parses it, calls the handler and sends the
 * reply in the manner its `delivery` asks for. The loops test `stopping_` and the timed waits
 * sleep on `stop_signal_`, which is how stop() reaches them. `mutex_` guards the connection list
 * and the change of `stopping_` that wakes sleepers. Threads are joined by the acceptor when a
 * later connection arrives, or by stop().
 */
#include "fakeqzone/mini_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace fakeqzone {

namespace {

// The longest single wait in poll; the loops go back to test `stopping_` after it, so an idle
// socket cannot hold up stop() for long.
constexpr int poll_ms = 50;
// Tested before each read, so the buffer can pass this by at most one 4096-byte chunk.
constexpr std::size_t max_head_bytes = 64 * 1024;
// Counted from the last bytes received, not from the start of the connection.
constexpr auto idle_limit = std::chrono::seconds(10);

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// tolower is undefined for negative values, hence the unsigned char parameter for bytes above 127.
std::string lower(std::string_view s) {
  std::string out{s};
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

const char* reason_of(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

// Splits at the first and the last space, so spaces inside the target survive. "GET /g?nk=5
// HTTP/1.1" gives method GET, path /g and query nk=5. A line with fewer than two spaces is
// refused; the version is not examined.
bool parse_head(std::string_view head, WireRequest& request) {
  const auto line_end = head.find("\r\n");
  const std::string_view request_line = head.substr(0, line_end);
  const auto sp1 = request_line.find(' ');
  const auto sp2 = request_line.rfind(' ');
  if (sp1 == std::string_view::npos || sp2 == sp1) return false;
  request.method = std::string{request_line.substr(0, sp1)};
  request.target = std::string{request_line.substr(sp1 + 1, sp2 - sp1 - 1)};
  const auto question = request.target.find('?');
  request.path = request.target.substr(0, question);
  request.query = question == std::string::npos ? "" : request.target.substr(question + 1);

  std::size_t pos = line_end == std::string_view::npos ? head.size() : line_end + 2;
  while (pos < head.size()) {
    auto end = head.find("\r\n", pos);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view line = head.substr(pos, end - pos);
    // When no line end was found this lands beyond the head, which simply ends the loop.
    pos = end + 2;
    if (line.empty()) break;
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    // Splitting at the first colon keeps later ones in the value: "Host: a:80" gives "a:80".
    // Repeated names stay as separate entries.
    request.headers.emplace_back(lower(trim(line.substr(0, colon))),
                                 std::string{trim(line.substr(colon + 1))});
  }
  return true;
}

// `declared_length` absent: no length, the body ends when the connection does.
std::string head_of(const Reply& reply, std::optional<std::size_t> declared_length) {
  std::string head =
      "HTTP/1.1 " + std::to_string(reply.status) + " " + reason_of(reply.status) + "\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  if (declared_length) head += "Content-Length: " + std::to_string(*declared_length) + "\r\n";
  head += "Connection: close\r\n\r\n";
  return head;
}

}  // namespace

// The handler runs on the connection threads, possibly several at once, so whatever it shares
// needs its own locking.
MiniHttpServer::MiniHttpServer(Handler handler) : handler_(std::move(handler)) {}

// Destroying a thread that is still joinable would terminate the process.
MiniHttpServer::~MiniHttpServer() { stop(); }

void MiniHttpServer::start(int port) {
  stop();
  // Has to follow stop(), which sets the flag; left true, it would end the accept loop at once.
  stopping_ = false;
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error("fakeqzone: no socket");
  // Lets the same port be bound again while connections of an earlier run are still in TIME_WAIT.
  const int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_fd_, 64) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listen_fd_);
    listen_fd_ = -1;
    throw std::runtime_error("fakeqzone: cannot listen on 127.0.0.1:" + std::to_string(port));
  }
  // getsockname has overwritten `address` with the bound one, so this is the real port even when 0
  // was asked for.
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { accept_loop(); });
}

void MiniHttpServer::stop() {
  {
    // The flag is atomic, yet it changes under the mutex: otherwise pause() could test it, miss
    // the notification just before falling asleep, and wait out its whole duration.
    const std::lock_guard lock{mutex_};
    stopping_ = true;
  }
  stop_signal_.notify_all();
  // Joined before the socket is closed and the list is taken, so nobody still polls the descriptor
  // or adds a connection.
  if (acceptor_.joinable()) acceptor_.join();
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    listen_fd_ = -1;
  }
  std::list<Connection> remaining;
  {
    const std::lock_guard lock{mutex_};
    remaining.swap(connections_);
  }
  // Joined without the lock, because a thread waking in pause() needs the mutex before it can
  // finish.
  for (auto& connection : remaining) connection.thread.join();
}

// True means the full time has passed. Once the server is stopping it returns false at once,
// whatever the duration.
bool MiniHttpServer::pause(std::chrono::milliseconds duration) {
  std::unique_lock lock{mutex_};
  return !stop_signal_.wait_for(lock, duration, [this] { return stopping_.load(); });
}

void MiniHttpServer::reap_finished() {
  std::list<Connection> finished;
  {
    const std::lock_guard lock{mutex_};
    for (auto it = connections_.begin(); it != connections_.end();) {
      auto next = std::next(it);
      // Splicing relinks the node without moving the Connection, to which its thread holds a
      // reference. The next iterator is taken beforehand because `it` then belongs to the other
      // list.
      if (it->done) finished.splice(finished.end(), connections_, it);
      it = next;
    }
  }
  for (auto& connection : finished) connection.thread.join();
}

void MiniHttpServer::accept_loop() {
  while (!stopping_) {
    pollfd waiting{listen_fd_, POLLIN, 0};
    if (::poll(&waiting, 1, poll_ms) <= 0) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Finished threads are collected only here and in stop(), so they stay in the list until
    // another client connects.
    reap_finished();
    const std::lock_guard lock{mutex_};
    // A list keeps its elements in place, so the reference captured by the thread stays valid
    // while others come and go.
    Connection& connection = connections_.emplace_back();
    connection.thread = std::thread([this, fd, &connection] {
      serve(fd);
      connection.done = true;
    });
  }
}

namespace {

// Reads until the blank line that ends the head; false on a closed, silent or oversized
// request, or when the server stops.
bool read_head(int fd, std::string& buffer, std::size_t& head_end,
               const std::atomic<bool>& stopping) {
  auto last_data = std::chrono::steady_clock::now();
  char chunk[4096];
  while (!stopping) {
    head_end = buffer.find("\r\n\r\n");
    if (head_end != std::string::npos) return true;
    if (buffer.size() > max_head_bytes) return false;
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, poll_ms) <= 0) {
      if (std::chrono::steady_clock::now() - last_data > idle_limit) return false;
      continue;
    }
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    // Zero is an orderly close by the client and a negative value an error; either way the head
    // can no longer be completed.
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(got));
    last_data = std::chrono::steady_clock::now();
  }
  return false;
}

bool send_all(int fd, std::string_view data, const std::atomic<bool>& stopping) {
  while (!data.empty() && !stopping) {
    pollfd waiting{fd, POLLOUT, 0};
    if (::poll(&waiting, 1, poll_ms) <= 0) continue;
    // MSG_NOSIGNAL makes a vanished client an error return; otherwise SIGPIPE would end the
    // process.
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return data.empty();
}

}  // namespace

// Owns `fd` and closes it on every path. Bytes after the head are ignored, so a WireRequest
// carries no request body.
void MiniHttpServer::serve(int fd) {
  std::string buffer;
  std::size_t head_end = 0;
  if (!read_head(fd, buffer, head_end, stopping_)) {
    ::close(fd);
    return;
  }
  WireRequest request;
  Reply reply;
  // The extra 2 keeps the line end of the last header, so parse_head finds every line terminated.
  if (!parse_head(std::string_view{buffer}.substr(0, head_end + 2), request)) {
    reply.status = 400;
    reply.body = "bad request";
  } else {
    try {
      // An exception leaving a thread function would terminate the process, so a handler's failure
      // becomes a 500 with its message as body.
      reply = handler_(request);
    } catch (const std::exception& failure) {
      reply = Reply{};
      reply.status = 500;
      reply.body = failure.what();
    }
  }

  const std::string_view body = reply.body;
  // Rounds down: a body of 5 bytes splits into 2 and 3, and a single byte falls wholly in the
  // second half.
  const std::string_view first_half = body.substr(0, body.size() / 2);
  switch (reply.delivery) {
    case Delivery::reset: {
      // A zero linger turns the close into a reset instead of an orderly end.
      const linger abort_on_close{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
      ::close(fd);
      return;
    }
    case Delivery::slow_headers:
      if (!pause(reply.delay)) break;
      send_all(fd, head_of(reply, body.size()) + reply.body, stopping_);
      break;
    case Delivery::stall_body:
      // The head declares the whole length, so the client keeps waiting for the second half during
      // the pause.
      if (send_all(fd, head_of(reply, body.size()) + std::string{first_half}, stopping_) &&
          pause(reply.delay)) {
        send_all(fd, body.substr(first_half.size()), stopping_);
      }
      break;
    case Delivery::cut_short:
      send_all(fd, head_of(reply, body.size()) + std::string{first_half}, stopping_);
      break;
    case Delivery::trickle:
      if (!send_all(fd, head_of(reply, body.size()), stopping_)) break;
      // The pause comes before each byte, so 100 bytes at 20 ms take about 2 seconds.
      for (std::size_t i = 0; i < body.size(); ++i) {
        if (!pause(reply.delay) || !send_all(fd, body.substr(i, 1), stopping_)) break;
      }
      break;
    case Delivery::endless:
      // An empty body is refused because send_all succeeds at once on empty data, and the loop
      // below would spin without ever noticing that the client had gone.
      if (body.empty() || !send_all(fd, head_of(reply, std::nullopt), stopping_)) break;
      while (send_all(fd, body, stopping_)) {
      }
      break;
    case Delivery::normal:
      send_all(fd, head_of(reply, body.size()) + reply.body, stopping_);
      break;
  }
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

}  // namespace fakeqzone
