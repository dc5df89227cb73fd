#pragma once
/// HTTP GET for the game's few outside look-ups. Requests run one after another on a worker thread; results wait in
/// a queue until the main thread calls `Pump` (the module does so at the end of each frame), so handlers never run
/// on another thread or inside the call that made the request. Only http and https addresses are fetched.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace bay {

struct HttpRequest {
  std::string url;
  float timeoutSeconds = 10;      ///< Whole request, connection included (s).
  size_t maxBytes = 1024 * 1024;  ///< Larger bodies fail rather than fill memory (bytes).
  std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpResponse {
  int status = 0;  ///< HTTP status; 0 when no answer came.
  std::string body;
  std::string error;  ///< Empty on a transfer that completed.
  bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient : public EngineModule {
 public:
  using Done = std::function<void(const HttpResponse&)>;
  static constexpr int kMaxRedirects = 3;

  HttpClient();
  /// Aborts the request in flight; undelivered results are dropped.
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;

  void OnEndFrame() override { Pump(); }

  /// Queues a GET. A refused address still answers through `done`, at the next Pump.
  void Get(HttpRequest request, Done done);
  /// Runs the handlers of finished requests on the calling thread; returns how many ran.
  int Pump();
  /// Requests not yet delivered.
  size_t Pending() const;

 private:
  struct Job {
    HttpRequest request;
    Done done;
    HttpResponse response;
  };
  void Work();
  HttpResponse Perform(const HttpRequest& request);

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> queued;
  std::deque<Job> finished;
  size_t inFlight = 0;
  bool stopping = false;
  std::thread worker;
};

}  // namespace bay
