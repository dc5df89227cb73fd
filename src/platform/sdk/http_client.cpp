/*
 * Fetches web addresses on one worker thread and hands the answers back on the thread that calls
 * Pump. A job moves from `queued` through Perform to `finished`, and a single mutex guards both
 * queues, the in-flight count and the stop flag. Perform runs without that mutex, because curl
 * calls OnProgress on the same thread and OnProgress locks it. Failures travel as text in the
 * response's error, so refused and broken requests reach their handler like any other.
 */
#include "platform/sdk/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>

#include "platform/core/log.h"

namespace bay {
namespace {

constexpr long kConnectTimeoutCapMs = 5000;  ///< A dead host is given up on sooner than the whole timeout.

std::once_flag curlInit;

bool HasWebScheme(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.starts_with("http://") || lower.starts_with("https://");
}

// A line break would end the header early and start another one. Perform leaves such a header out
// and still sends the request.
bool IsSafeHeader(const std::string& s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

struct Transfer {
  std::string* body;
  size_t maxBytes;
  bool tooLarge = false;
  const bool* stopping;
  std::mutex* mutex;
};

// A body may reach maxBytes exactly: with a limit of 10 and 8 bytes held, 2 more are kept but 3
// abort the transfer.
size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body->size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // Aborts the transfer.
  }
  t->body->append(data, n);
  return n;
}

// A nonzero result makes curl abort, so the destructor's join need not wait for the whole timeout.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  std::lock_guard lock(*t->mutex);
  return *t->stopping ? 1 : 0;
}

}  // namespace

HttpClient::HttpClient() {
  std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  worker = std::thread([this] { Work(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  worker.join();
}

void HttpClient::Get(HttpRequest request, Done done) {
  {
    std::lock_guard lock(mutex);
    queued.push_back({std::move(request), std::move(done), {}});
  }
  wake.notify_one();
}

size_t HttpClient::Pending() const {
  std::lock_guard lock(mutex);
  return queued.size() + inFlight + finished.size();
}

int HttpClient::Pump() {
  // Swapping the batch out lets handlers call Get or Pending without deadlock; what they request
  // waits for a later Pump.
  std::deque<Job> ready;
  {
    std::lock_guard lock(mutex);
    ready.swap(finished);
  }
  for (Job& job : ready)
    if (job.done) job.done(job.response);
  return static_cast<int>(ready.size());
}

void HttpClient::Work() {
  std::unique_lock lock(mutex);
  while (true) {
    wake.wait(lock, [this] { return stopping || !queued.empty(); });
    // Stopping wins over waiting work, so requests still queued are dropped.
    if (stopping) return;
    Job job = std::move(queued.front());
    queued.pop_front();
    ++inFlight;
    lock.unlock();
    job.response = Perform(job.request);
    lock.lock();
    --inFlight;
    if (stopping) return;
    finished.push_back(std::move(job));
  }
}

HttpResponse HttpClient::Perform(const HttpRequest& request) {
  HttpResponse response;
  if (!HasWebScheme(request.url)) {
    response.error = "only http and https addresses are fetched";
    return response;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "the HTTP library could not start a transfer";
    return response;
  }
  Transfer transfer{&response.body, request.maxBytes, false, &stopping, &mutex};
  // Curl takes 0 as no timeout, so 0.0004 s, which truncates to 0 ms, becomes 1 ms.
  long timeoutMs = std::max(1L, static_cast<long>(request.timeoutSeconds * 1000));
  curl_slist* headers = nullptr;
  for (auto& [name, value] : request.headers)
    if (IsSafeHeader(name) && IsSafeHeader(value) && !name.empty())
      headers = curl_slist_append(headers, (name + ": " + value).c_str());

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  // The default 10 s allows 5000 ms to connect; a 2 s request allows 2000 ms.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, kConnectTimeoutCapMs));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Curl calls the progress function only with this switched off.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

  CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  // Checked before the general case, since OnData's abort would otherwise be reported as a write
  // error.
  if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    response.error = "the answer is larger than " + std::to_string(request.maxBytes) + " bytes";
    response.body.clear();
  } else if (rc != CURLE_OK) {
    response.error = curl_easy_strerror(rc);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

}  // namespace bay
