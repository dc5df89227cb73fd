#include "platform/sdk/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/sdk/analytics.h"
#include "platform/sdk/sdk_registry.h"

namespace bay {
namespace {

using Clock = std::chrono::steady_clock;

/// A small HTTP server on loopback, a thread per connection, with a few fixed answers.
class LoopbackServer {
 public:
  LoopbackServer() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    ::listen(listener, 8);
    // Started last, because Serve needs a listening socket.
    thread = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stop = true;
    // The accept thread is joined first: it is the one that appends to connections, so after this
    // the vector can be walked without a lock.
    thread.join();
    for (auto& t : connections) t.join();
    ::close(listener);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

 private:
  bool WaitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }
  void Serve() {
    while (!stop) {
      // The short wait bounds how long the destructor blocks, since a plain accept would not
      // notice stop.
      if (!WaitReadable(listener, 20)) continue;
      int c = ::accept(listener, nullptr, nullptr);
      if (c >= 0) connections.emplace_back([this, c] { Handle(c); });
    }
  }
  void Handle(int c) {
    std::string request;
    char buf[4096];
    // Headers may arrive in several reads, so it collects until the blank line, or gives up after
    // a second of silence.
    while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(c, 1000)) {
      ssize_t n = ::read(c, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    // Skips the four characters of "GET " and stops at the next space: in "GET /hello HTTP/1.1"
    // that space is at index 10, so 10 - 4 = 6 characters give "/hello".
    std::string path = request.size() > 4 ? request.substr(4, request.find(' ', 4) - 4) : "";
    Answer(c, path, request);
    ::close(c);
  }
  void Send(int c, const std::string& status, const std::string& body, const std::string& extra = "") {
    std::string head = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nConnection: close\r\n" + extra + "\r\n";
    std::string all = head + body;
    for (size_t sent = 0; sent < all.size();) {
      // A client that timed out or refused a large body may have hung up already; MSG_NOSIGNAL
      // turns that into an error return instead of a SIGPIPE that would kill the test process.
      ssize_t n = ::send(c, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }
  void Answer(int c, const std::string& path, const std::string& request) {
    if (path == "/hello") return Send(c, "200 OK", "hello");
    // Returns the raw request as the body, so a test can see exactly which headers went over the
    // wire.
    if (path == "/echo") return Send(c, "200 OK", request);
    if (path == "/big") return Send(c, "200 OK", std::string(100000, 'x'));
    if (path == "/to-file") return Send(c, "302 Found", "", "Location: file:///etc/passwd\r\n");
    if (path == "/slow") {
      // Up to 300 waits of 10 ms, about 3 seconds, cut short by stop so that the destructor need
      // not sit them out.
      for (int i = 0; i < 300 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return Send(c, "200 OK", "late");
    }
    Send(c, "404 Not Found", "no");
  }

  int listener = -1;
  int port = 0;
  std::atomic<bool> stop{false};
  std::thread thread;
  std::vector<std::thread> connections;
};

/// Pumps until the handler ran, as the frame loop would; gives up after a few seconds.
std::optional<HttpResponse> Fetch(HttpClient& client, HttpRequest request, std::thread::id* ranOn = nullptr) {
  std::optional<HttpResponse> got;
  client.Get(std::move(request), [&](const HttpResponse& r) {
    got = r;
    // Lets the caller check which thread ran the handler.
    if (ranOn) *ranOn = std::this_thread::get_id();
  });
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!got && Clock::now() < deadline) {
    client.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return got;
}

TEST(HttpClientTest, AnswersArriveOnlyThroughThePumpOnTheMainThread) {
  LoopbackServer server;
  HttpClient client;
  bool called = false;
  client.Get({.url = server.Url("/hello")}, [&](const HttpResponse&) { called = true; });
  // Long enough for the loopback answer to arrive, so the single Pump below has a finished request
  // to deliver.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(called) << "nothing runs before the main thread pumps";
  EXPECT_EQ(client.Pending(), 1u);
  EXPECT_EQ(client.Pump(), 1);
  EXPECT_TRUE(called);

  std::thread::id ranOn;
  HttpRequest echo{.url = server.Url("/echo")};
  // The second value carries a line break that would start a header of its own if sent as is; the
  // echoed request must not contain it.
  echo.headers = {{"X-Bay", "1"}, {"X-Evil", "a\r\nX-Injected: yes"}};
  auto r = Fetch(client, echo, &ranOn);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->Ok()) << r->error;
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_NE(r->body.find("X-Bay: 1"), std::string::npos);
  EXPECT_EQ(r->body.find("X-Injected"), std::string::npos);
}

TEST(HttpClientTest, FailuresAreReportedNotHiddenAndUnsafeAddressesAreRefused) {
  LoopbackServer server;
  HttpClient client;
  struct Case {
    const char* what;
    HttpRequest request;
    // A 404 is a completed exchange and leaves error empty, whereas an oversized body keeps its
    // 200 but sets error. Zero means no response was received at all.
    int status;
    bool error;
  };
  const Case cases[] = {
      {"missing page", {.url = server.Url("/nothing")}, 404, false},
      {"too large", {.url = server.Url("/big"), .maxBytes = 1000}, 200, true},
      {"large enough", {.url = server.Url("/big"), .maxBytes = 200000}, 200, false},
      {"timeout", {.url = server.Url("/slow"), .timeoutSeconds = 0.3f}, 0, true},
      {"file scheme", {.url = "file:///etc/passwd"}, 0, true},
      {"other scheme", {.url = "gopher://127.0.0.1/"}, 0, true},
      {"redirect to a file", {.url = server.Url("/to-file")}, 302, true},
  };
  for (const Case& c : cases) {
    auto start = Clock::now();
    auto r = Fetch(client, c.request);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, c.status) << c.what;
    EXPECT_EQ(!r->error.empty(), c.error) << c.what << ": " << r->error;
    EXPECT_FALSE(r->Ok() && c.error) << c.what;
    EXPECT_EQ(r->body.find("root:"), std::string::npos) << c.what;
    // A failed request must not hand over a partial body, such as the first 1000 of the 100000
    // bytes; the redirect case is exempt.
    if (c.error) {
      EXPECT_TRUE(r->body.empty() || r->status == 302) << c.what;
    }
    // Below the 3 seconds of /slow, so the timeout case can't pass by waiting for the late answer.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << c.what;
  }
}

TEST(HttpClientTest, DestroyingTheClientAbortsTheRequestInFlight) {
  LoopbackServer server;
  // Declared outside the inner scope so that it outlives the client whose handler refers to it.
  bool called = false;
  auto start = Clock::now();
  {
    HttpClient client;
    client.Get({.url = server.Url("/slow"), .timeoutSeconds = 30}, [&](const HttpResponse&) { called = true; });
    // Gives the request time to reach the server, so the destructor meets it in flight.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Neither the 30 second timeout nor the 3 second answer fits in this limit, so only an abort
  // passes. It is measured before the server's own shutdown.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(called);
}

struct RecordingAnalytics : Analytics {
  std::vector<std::string> events;
  bool IsAvailable() const override { return true; }
  // Copies the name, since the view need not outlive the call; parameters are dropped.
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter>) override { events.emplace_back(name); }
  void SetConsent(const AnalyticsConsent&) override {}
};

TEST(SdkRegistryTest, InstalledServiceIsFoundUntilCleared) {
  EXPECT_EQ(SdkRegistry::Get<Analytics>(), nullptr);
  auto impl = std::make_shared<RecordingAnalytics>();
  SdkRegistry::Install<Analytics>(impl);
  ASSERT_EQ(SdkRegistry::Get<Analytics>(), impl.get());
  SdkRegistry::Get<Analytics>()->LogEvent("level_start");
  // The test's own shared pointer allows reading the events directly, whatever the registry holds.
  EXPECT_EQ(impl->events, std::vector<std::string>{"level_start"});
  SdkRegistry::Clear();
  EXPECT_EQ(SdkRegistry::Get<Analytics>(), nullptr);
}

}  // namespace
}  // namespace bay
