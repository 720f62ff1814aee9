/*
 * Drives the HTTP client over real loopback sockets and compares what reached the server, and what
 * came back, with what was asked. EchoServer records each request before answering from its table,
 * so a test sets its replies, sends a request and then reads the record. Stalls come from the fake
 * feed server, and the connect limit is tried on a bare listening socket. Failures arrive as
 * HttpError, which failure_of turns into a value so that the kind can be checked. Time bounds are
 * chosen so that a limit without effect shows as a failure.
 */
#include "service/curl_http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fakeqzone/fake_qzone.h"
#include "fakeqzone/mini_http_server.h"

namespace loomhaven {
namespace {

using fakeqzone::Delivery;
using fakeqzone::MiniHttpServer;
using fakeqzone::Reply;
using fakeqzone::WireRequest;
using Clock = std::chrono::steady_clock;

// Sent as a cookie and as a header value, then searched for in error texts. It is distinctive
// enough that a match can only come from there.
constexpr const char* secret = "S3CR3T-COOKIE-VALUE";

// A server that records what arrives and answers from a per-path table.
class EchoServer {
 public:
  EchoServer()
      : server_([this](const WireRequest& request) {
          // The lock covers both the record and the table, because requests are handled while the
          // test's own thread may be reading the one or changing the other.
          const std::lock_guard lock{mutex_};
          // Recording comes before the reply is chosen, so once a client has its answer the
          // request is already in the list and last() can be read straight away.
          seen_.push_back(request);
          // Replies are looked up by path alone, so a query string makes no difference to which
          // one is sent.
          const auto it = replies_.find(request.path);
          if (it != replies_.end()) return it->second;
          Reply reply;
          reply.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
          reply.body = "echo";
          return reply;
        }) {
    server_.start();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_.port()) + path;
  }
  // A second call for the same path replaces the earlier reply, which lets a loop reuse one path
  // for all its cases.
  void on(const std::string& path, Reply reply) {
    const std::lock_guard lock{mutex_};
    replies_[path] = std::move(reply);
  }
  // Hands out a copy made under the lock, so the caller can go through it while further requests
  // arrive.
  std::vector<WireRequest> seen() const {
    const std::lock_guard lock{mutex_};
    return seen_;
  }
  // Needs at least one recorded request, since back() on an empty vector is undefined.
  WireRequest last() const { return seen().back(); }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::vector<WireRequest> seen_;
  // Declared last, so it is built after the mutex, table and record that its handler uses, and
  // destroyed before them.
  MiniHttpServer server_;
};

Reply reply_with(int status, std::vector<std::pair<std::string, std::string>> headers,
                 std::string body = {}) {
  Reply reply;
  reply.status = status;
  reply.headers = std::move(headers);
  reply.body = std::move(body);
  return reply;
}

std::vector<std::string> header_names(const WireRequest& request) {
  std::vector<std::string> names;
  for (const auto& [name, value] : request.headers) names.push_back(name);
  return names;
}

// Returns one entry per occurrence, in order, so a header sent twice shows up as two values. Names
// are compared exactly and are given in lower case.
std::vector<std::string> values_of(const WireRequest& request, const std::string& name) {
  std::vector<std::string> values;
  for (const auto& [n, v] : request.headers) {
    if (n == name) values.push_back(v);
  }
  return values;
}

// The failure a request ends in; nothing when it got an answer.
std::optional<HttpError> failure_of(HttpClient& client, const HttpRequest& request) {
  // Catches HttpError and nothing else, so any other exception still escapes and fails the test.
  try {
    client.get(request);
  } catch (const HttpError& error) {
    return error;
  }
  return std::nullopt;
}

TEST(CurlHttpClient, AppendsTheQueryEncodedInOrderAfterTheUrlsOwnQuery) {
  EchoServer server;
  CurlHttpClient client;
  // The repeated pair and the empty value show that nothing is merged or dropped. In the encoded
  // form a space becomes %20 and a plus %2B, while the tilde, dot, underscore and hyphen stay as
  // they are.
  const QueryList pairs = {{"g_tk", "5"},
                           {"empty", ""},
                           {"g_tk", "5"},
                           {"u1", "https://a.b/c?d=e"},
                           {"t", "x y+z&é~._-"}};
  const std::string encoded =
      "g_tk=5&empty=&g_tk=5&u1=https%3A%2F%2Fa.b%2Fc%3Fd%3De&t=x%20y%2Bz%26%C3%A9~._-";
  struct Case {
    std::string url_path;
    QueryList query;
    std::string raw_query;
  };
  // The separator is added only where one is needed: a URL ending in "?" or "&" gets no second
  // one. The fragment is not sent, and an empty list leaves the URL's own query untouched.
  const std::vector<Case> cases = {
      {"/q", pairs, encoded},
      {"/q?fixed=1&t=0.5", pairs, "fixed=1&t=0.5&" + encoded},
      {"/q?", pairs, encoded},
      {"/q?fixed=1&", pairs, "fixed=1&" + encoded},
      {"/q?kept=as%20is", {}, "kept=as%20is"},
      {"/q#frag", {{"a", "1"}}, "a=1"},
  };
  for (const Case& c : cases) {
    HttpRequest request;
    request.url = server.url(c.url_path);
    request.query = c.query;
    client.get(request);
    EXPECT_EQ(server.last().path, "/q") << c.url_path;
    EXPECT_EQ(server.last().query, c.raw_query) << c.url_path;
  }
}

TEST(CurlHttpClient, GivenHeadersReplaceTheDefaultsAndNoHeadersKeepThem) {
  EchoServer server;
  CurlHttpClient client;

  HttpRequest plain;
  plain.url = server.url("/h");
  client.get(plain);
  const WireRequest defaults = server.last();
  // The exact list also shows that no user-agent goes out unless the caller gives one.
  EXPECT_EQ(header_names(defaults), (std::vector<std::string>{"host", "accept"}));
  EXPECT_EQ(values_of(defaults, "accept"), (std::vector<std::string>{"*/*"}));

  HttpRequest dressed;
  dressed.url = server.url("/h");
  dressed.headers = {{"authority", "user.example"},
                     {"accept", "text/html,*/*;q=0.8"},
                     {"sec-ch-ua", R"("Not A(Brand";v="99", "Edge";v="121")"},
                     {"user-agent", "Mozilla/5.0 Test"},
                     {"x-empty", ""}};
  client.get(dressed);
  const WireRequest sent = server.last();
  EXPECT_EQ(values_of(sent, "accept"), (std::vector<std::string>{"text/html,*/*;q=0.8"}));
  EXPECT_EQ(values_of(sent, "authority"), (std::vector<std::string>{"user.example"}));
  EXPECT_EQ(values_of(sent, "sec-ch-ua"),
            (std::vector<std::string>{R"("Not A(Brand";v="99", "Edge";v="121")"}));
  EXPECT_EQ(values_of(sent, "user-agent"), (std::vector<std::string>{"Mozilla/5.0 Test"}));
  // libcurl takes a header written as a name and colon with no value as an order to leave it out,
  // so an empty value needs a different form to reach the wire.
  EXPECT_EQ(values_of(sent, "x-empty"), (std::vector<std::string>{""}));
  EXPECT_EQ(header_names(sent).size(), 6u) << "host plus the five given, nothing else";
  EXPECT_TRUE(values_of(sent, "cookie").empty());
}

TEST(CurlHttpClient, SendsTheCookieMapAsOneHeaderAndReadsTheResponsesCookies) {
  EchoServer server;
  CurlHttpClient client;
  // The second uin replaces the first, although its domain differs, and an expired cookie is kept
  // with its empty value. Spaces around name and value are trimmed, and lines without a pair or
  // without a name are skipped.
  server.on("/c",
            reply_with(200, {{"Set-Cookie", "uin=o0012345; PATH=/; DOMAIN=qq.com;"},
                             {"set-cookie", "p_skey=abc*-_; HttpOnly"},
                             {"Set-Cookie", "uin=o0099999; PATH=/; DOMAIN=qzone.qq.com;"},
                             {"Set-Cookie", "cleared=; EXPIRES=Thu, 01-Jan-1970 00:00:00 GMT"},
                             {"Set-Cookie", " spaced = v ; Path=/"},
                             {"Set-Cookie", "no-pair-here"},
                             {"Set-Cookie", "=nameless"}}));
  HttpRequest request;
  request.url = server.url("/c");
  request.cookies = {{"qrsig", "q*1-x"}, {"uin", "o0012345"}, {"blank", ""}};
  const HttpResponse response = client.get(request);

  // The cookies go out in the map's key order, not in the order they were listed above, and an
  // empty value still sends its name with the equals sign.
  EXPECT_EQ(values_of(server.last(), "cookie"),
            (std::vector<std::string>{"blank=; qrsig=q*1-x; uin=o0012345"}));
  const CookieMap expected = {
      {"uin", "o0099999"}, {"p_skey", "abc*-_"}, {"cleared", ""}, {"spaced", "v"}};
  EXPECT_EQ(response.cookies, expected);
}

TEST(CurlHttpClient, FollowsARedirectOnlyWhenAsked) {
  EchoServer server;
  CurlHttpClient client;
  server.on("/from", reply_with(302,
                                {{"Location", "/to"},
                                 {"Set-Cookie", "first=1"},
                                 {"Content-Type", "text/html; charset=gbk"}},
                                "moved"));
  server.on(
      "/to",
      reply_with(200, {{"Set-Cookie", "second=2"}, {"Content-Type", "text/plain; charset=utf-8"}},
                 "landed"));
  HttpRequest request;
  request.url = server.url("/from");

  // Without the flag a 302 is an ordinary answer: its own body, charset and cookies are returned
  // and no failure is raised.
  const HttpResponse kept = client.get(request);
  EXPECT_EQ(kept.status, 302);
  EXPECT_EQ(kept.body, "moved");
  EXPECT_EQ(kept.charset, "gbk");
  EXPECT_EQ(kept.cookies, (CookieMap{{"first", "1"}}));
  EXPECT_EQ(server.seen().size(), 1u) << "the redirect's target was requested";

  request.follow_redirects = true;
  const HttpResponse followed = client.get(request);
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, "landed");
  EXPECT_EQ(followed.charset, "utf-8");
  EXPECT_EQ(followed.content_type, "text/plain; charset=utf-8");
  // The cookie set by the 302 itself is dropped, just as its charset gives way to that of the page
  // it leads to.
  EXPECT_EQ(followed.cookies, (CookieMap{{"second", "2"}})) << "only the final response counts";
}

TEST(CurlHttpClient, ReportsTheDeclaredTypeAndCharsetAndTheBodyBytesAsSent) {
  EchoServer server;
  CurlHttpClient client;
  // The length is given explicitly because the text contains NUL bytes, the first of which would
  // otherwise end it.
  const std::string binary("\x89PNG\r\n\x1a\n\0\xff\0tail", 14);
  struct Case {
    std::string content_type;
    std::string charset;
  };
  // The parameter's name is matched in any case and quotes around its value are removed, but the
  // value keeps its own spelling. With no charset declared the result is empty; no default is
  // filled in.
  const std::vector<Case> cases = {
      {"text/html; charset=utf-8", "utf-8"},
      {"application/javascript;charset=UTF-8", "UTF-8"},
      {"text/html; Charset=\"GBK\"", "GBK"},
      {"text/plain; format=flowed; charset=utf8; q=1", "utf8"},
      {"application/javascript", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> headers;
    // The empty case sends no Content-Type header at all, which is not the same as sending an
    // empty one.
    if (!c.content_type.empty()) headers.emplace_back("Content-Type", c.content_type);
    server.on("/cs", reply_with(200, headers, binary));
    HttpRequest request;
    request.url = server.url("/cs");
    const HttpResponse response = client.get(request);
    EXPECT_EQ(response.content_type, c.content_type);
    EXPECT_EQ(response.charset, c.charset) << c.content_type;
    EXPECT_EQ(response.body, binary);
    EXPECT_EQ(response.status, 200);
  }
}

// Every failure of the request itself is an HttpError whose text names the cause and
// never a cookie or header value.
TEST(CurlHttpClient, FailuresThrowHttpErrorsThatHoldNoSecrets) {
  EchoServer server;
  CurlHttpClient client;
  server.on("/to-file", reply_with(302, {{"Location", "file:///etc/passwd"}}));
  server.on("/reset", [] {
    Reply r;
    r.delivery = Delivery::reset;
    return r;
  }());
  server.on("/cut", [] {
    Reply r;
    r.body = std::string(4000, 'x');
    r.delivery = Delivery::cut_short;
    return r;
  }());
  // Binding to port 0 lets the kernel pick a free port, and getsockname tells which. The socket is
  // closed without ever listening, so a connect to that port is refused.
  const int closed_port = [] {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return static_cast<int>(ntohs(address.sin_port));
  }();

  struct Case {
    std::string name;
    std::string url;
    bool follow = false;
  };
  const std::vector<Case> cases = {
      {"file scheme", "file:///etc/passwd"},
      {"ftp scheme", "ftp://127.0.0.1/x"},
      {"redirect to file", server.url("/to-file"), true},
      {"connection refused", "http://127.0.0.1:" + std::to_string(closed_port) + "/"},
      {"reset", server.url("/reset")},
      {"cut short", server.url("/cut")},
      {"malformed", "http://[::1/"},
  };
  for (const Case& c : cases) {
    HttpRequest request;
    request.url = c.url;
    request.follow_redirects = c.follow;
    request.cookies = {{"p_skey", secret}};
    request.headers = {{"x-token", secret}};
    try {
      client.get(request);
      // A non-fatal failure, so the remaining cases still run when one of them gets an answer.
      ADD_FAILURE() << c.name << ": no HttpError";
    } catch (const HttpError& error) {
      const std::string text = error.what();
      EXPECT_FALSE(text.empty()) << c.name;
      EXPECT_EQ(text.find(secret), std::string::npos) << c.name << ": " << text;
    }
  }
  // The other four cases never reach this server: two have schemes that are not HTTP, one goes to
  // the closed port and one has an address that cannot be parsed.
  EXPECT_EQ(server.seen().size(), 3u) << "only the redirect, the reset and the cut were served";
}

TEST(CurlHttpClient, RefusesHeaderTextThatWouldStartAnotherHeader) {
  EchoServer server;
  CurlHttpClient client;
  HttpRequest request;
  request.url = server.url("/x");
  request.cookies = {{"uin", std::string{secret} + "\r\nx-injected: 1"}};
  EXPECT_THROW(client.get(request), HttpError);
  // The cookies are emptied so that the second refusal can only come from the header, where a bare
  // LF is enough.
  request.cookies = {};
  request.headers = {{"accept", "a\nb"}};
  EXPECT_THROW(client.get(request), HttpError);
  // Both refusals have to come before anything is sent, so the server must have recorded nothing.
  EXPECT_TRUE(server.seen().empty());
}

TEST(CurlHttpClient, ReadLimitEndsAServerThatGoesQuiet) {
  fakeqzone::FakeQzone fake;
  fake.start();
  CurlHttpClient client;
  const auto cookies = fake.login_cookies();
  HttpRequest request;
  request.url = fake.origin() + fake.feed_path();
  request.read_timeout = std::chrono::milliseconds(300);
  fake.set_fault_delay(std::chrono::milliseconds(2500));

  // The two faults cover both places where a server can go quiet: before its headers and in the
  // middle of a body.
  for (const auto fault : {fakeqzone::FeedFault::slow_headers, fakeqzone::FeedFault::stall_body}) {
    fake.set_feed_fault(fault, 1);
    const auto started = Clock::now();
    const auto failure = failure_of(client, request);
    ASSERT_TRUE(failure) << "the quiet server was waited out";
    EXPECT_EQ(failure->kind(), HttpFailure::stalled) << failure->what();
    // The server stays quiet for 2500 ms, so ending before 2000 ms means the 300 ms limit did it.
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(2000))
        << "the limit ended the wait, not the server";
  }

  // A pause shorter than the limit is only a pause.
  fake.set_fault_delay(std::chrono::milliseconds(150));
  fake.set_feed_fault(fakeqzone::FeedFault::stall_body, 1);
  // The pause is now 150 ms against a limit of 1500 ms, so the same fault must end in a normal
  // answer.
  request.read_timeout = std::chrono::milliseconds(1500);
  EXPECT_EQ(client.get(request).status, 200);
}

TEST(CurlHttpClient, CancellationAbortsAStalledRequestPromptly) {
  fakeqzone::FakeQzone fake;
  fake.start();
  fake.set_fault_delay(std::chrono::milliseconds(5000));
  fake.set_feed_fault(fakeqzone::FeedFault::stall_body, 1);
  CurlHttpClient client;
  Cancellation cancel;
  HttpRequest request;
  request.url = fake.origin() + fake.feed_path();
  // The request holds only a pointer, so the Cancellation has to outlive the call to get.
  request.cancel = &cancel;

  // Cancelled once the request is out and the server has gone quiet.
  std::thread canceller([&] {
    // Polling the server's own record makes sure that the cancellation strikes a request in flight
    // and not one that has yet to start.
    while (fake.requests_to(fake.feed_path()).empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    cancel.cancel();
  });
  const auto started = Clock::now();
  const auto failure = failure_of(client, request);
  const auto took = Clock::now() - started;
  // The join must come before the ASSERT: a failing ASSERT returns from the test, and destroying a
  // std::thread that is still joinable ends the program.
  canceller.join();
  ASSERT_TRUE(failure) << "the stalled request ran to its end";
  EXPECT_EQ(failure->kind(), HttpFailure::cancelled) << failure->what();
  // The server would stay quiet for 5000 ms, so this bound leaves only the cancellation as the
  // cause.
  EXPECT_LT(took, std::chrono::milliseconds(1500));
}

TEST(CurlHttpClient, AnAlreadyRaisedCancellationSendsNothing) {
  EchoServer server;
  CurlHttpClient client;
  Cancellation cancel;
  cancel.cancel();
  HttpRequest request;
  request.url = server.url("/never");
  request.cancel = &cancel;
  const auto failure = failure_of(client, request);
  ASSERT_TRUE(failure) << "the request was made";
  EXPECT_EQ(failure->kind(), HttpFailure::cancelled) << failure->what();
  // The server answers whatever reaches it, so an empty record means nothing was sent;
  // the same request without the cancellation does reach it.
  EXPECT_TRUE(server.seen().empty());
  // A null pointer means there is no cancellation to watch. Using the same client again also shows
  // that a cancelled request leaves it usable.
  request.cancel = nullptr;
  client.get(request);
  EXPECT_EQ(server.seen().size(), 1u);
}

TEST(CurlHttpClient, ConnectLimitEndsAConnectThatIsNeverAccepted) {
  // A listener whose queue is full leaves further connects unanswered.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The smallest backlog, and accept is never called, so a few connects are enough to fill the
  // queue.
  ASSERT_EQ(::listen(listener, 0), 0);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::vector<int> fillers;
  // The sockets are non-blocking so that connect returns at once instead of waiting on the full
  // queue. They stay open until the end of the test to keep their places in it.
  for (int i = 0; i < 4; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    fillers.push_back(fd);
  }

  CurlHttpClient client;
  HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  request.connect_timeout = std::chrono::milliseconds(300);
  const auto started = Clock::now();
  const auto failure = failure_of(client, request);
  const auto took = Clock::now() - started;
  // Not refused, not reset: the connect limit itself ended the wait.
  ASSERT_TRUE(failure) << "the connect was answered";
  EXPECT_EQ(failure->kind(), HttpFailure::connect_timeout) << failure->what();
  // The lower bound, a little under the 300 ms limit to allow for timer slack, shows that the
  // client really waited and was not turned away at once.
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::milliseconds(2000));
  for (const int fd : fillers) ::close(fd);
  ::close(listener);
}

TEST(CurlHttpClient, FollowsRedirectsUpToTheLimitAndNoFurther) {
  EchoServer server;
  CurlHttpClient client;
  // "/hop/N" sends the client on to "/hop/N-1"; "/hop/0" answers.
  for (long hop = 1; hop <= redirect_limit + 1; ++hop) {
    server.on("/hop/" + std::to_string(hop),
              reply_with(302, {{"Location", "/hop/" + std::to_string(hop - 1)}}));
  }
  server.on("/hop/0", reply_with(200, {}, "arrived"));

  struct Case {
    long hops;
    bool arrives;
  };
  for (const Case c : {Case{redirect_limit, true}, Case{redirect_limit + 1, false}}) {
    // Both cases use one server, so requests are counted from here and not from zero.
    const std::size_t before = server.seen().size();
    HttpRequest request;
    request.url = server.url("/hop/" + std::to_string(c.hops));
    request.follow_redirects = true;
    if (c.arrives) {
      EXPECT_EQ(client.get(request).body, "arrived") << c.hops;
      // Following n redirects takes n + 1 requests: starting at "/hop/2", the server sees
      // "/hop/2", "/hop/1" and "/hop/0".
      EXPECT_EQ(server.seen().size() - before, static_cast<std::size_t>(c.hops) + 1);
      continue;
    }
    const auto failure = failure_of(client, request);
    ASSERT_TRUE(failure) << c.hops << " redirects were followed";
    EXPECT_EQ(failure->kind(), HttpFailure::too_many_redirects) << failure->what();
    // The first request and the redirects allowed, and not one more.
    EXPECT_EQ(server.seen().size() - before, static_cast<std::size_t>(redirect_limit) + 1);
  }
}

TEST(CurlHttpClient, TotalLimitEndsAnAnswerThatTrickles) {
  EchoServer server;
  CurlHttpClient client;
  // 200 bytes with 20 ms for each take about 4 s in all, ten times the total limit set below.
  Reply trickle = reply_with(200, {}, std::string(200, 't'));
  trickle.delivery = Delivery::trickle;
  trickle.delay = std::chrono::milliseconds(20);
  server.on("/slow", trickle);
  HttpRequest request;
  request.url = server.url("/slow");
  // Each byte comes well within the wait for data: only the total can end it.
  request.read_timeout = std::chrono::milliseconds(1000);
  request.total_timeout = std::chrono::milliseconds(400);
  const auto started = Clock::now();
  const auto failure = failure_of(client, request);
  const auto took = Clock::now() - started;
  ASSERT_TRUE(failure) << "the trickle ran to its end";
  EXPECT_EQ(failure->kind(), HttpFailure::deadline) << failure->what();
  // Together with the failure's kind, this shows that the total limit was neither cut short nor
  // mistaken for the wait for data.
  EXPECT_GE(took, std::chrono::milliseconds(400));
  EXPECT_LT(took, std::chrono::milliseconds(2000)) << "the whole answer takes 4 s";
}

TEST(CurlHttpClient, BodyCapEndsALongOrEndlessAnswerAndKeepsOneThatFits) {
  EchoServer server;
  CurlHttpClient client;
  // The cap is inclusive: a body of exactly 65536 bytes is returned whole, and one of 65537 is
  // refused.
  constexpr std::size_t cap = 64 * 1024;
  server.on("/fits", reply_with(200, {}, std::string(cap, 'f')));
  server.on("/declared", reply_with(200, {}, std::string(cap + 1, 'd')));
  Reply endless = reply_with(200, {}, std::string(4096, 'e'));
  endless.delivery = Delivery::endless;
  server.on("/endless", endless);

  struct Case {
    std::string path;
    bool fits;
  };
  for (const Case& c :
       std::vector<Case>{{"/fits", true}, {"/declared", false}, {"/endless", false}}) {
    HttpRequest request;
    request.url = server.url(c.path);
    request.max_body_bytes = cap;
    // A backstop for the endless body: if the cap had no effect, the request would end as a
    // deadline failure, not run on for good.
    request.total_timeout = std::chrono::milliseconds(10000);
    if (c.fits) {
      EXPECT_EQ(client.get(request).body.size(), cap) << c.path;
      continue;
    }
    const auto failure = failure_of(client, request);
    ASSERT_TRUE(failure) << c.path << ": the body was taken whole";
    EXPECT_EQ(failure->kind(), HttpFailure::too_large) << c.path << ": " << failure->what();
    // The message gives the cap in readable units, 64 * 1024 bytes as "64 KiB".
    EXPECT_NE(std::string{failure->what()}.find("64 KiB"), std::string::npos) << failure->what();
  }
}

TEST(CurlHttpClient, ServesSeveralThreadsAtOnce) {
  EchoServer server;
  // One client is shared by all four threads, so any state it kept from one request to the next
  // could leak into another thread's.
  CurlHttpClient client;
  std::vector<std::thread> threads;
  // Atomic because the four threads add to it at the same time; 4 threads with 5 requests each
  // make the 20 expected below.
  std::atomic<int> right{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        HttpRequest request;
        request.url = server.url("/t");
        request.query = {{"thread", std::to_string(t)}, {"i", std::to_string(i)}};
        request.cookies = {{"who", std::to_string(t)}};
        if (client.get(request).body == "echo") right.fetch_add(1);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(right.load(), 20);
  int matched = 0;
  for (const WireRequest& seen : server.seen()) {
    const std::string who = values_of(seen, "cookie").at(0);
    // The cookie reads like "who=2", so substr(4) leaves "2" and the query of the same request
    // must start with "thread=2&". A mix-up between threads would break that pairing even if every
    // answer came back right.
    if (seen.query.rfind("thread=" + who.substr(4) + "&", 0) == 0) ++matched;
  }
  EXPECT_EQ(matched, 20) << "each request kept its own query and cookies";
}

}  // namespace
}  // namespace loomhaven
