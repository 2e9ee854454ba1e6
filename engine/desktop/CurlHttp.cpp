/*
 * Runs HTTP GETs on one worker thread and hands each outcome back through the shared request
 * object. Start queues a transfer and wakes the worker; its loop takes the queue, sets up a curl
 * handle per transfer, drives them together through the multi handle and publishes those that
 * finish. The queue and the stop flag are shared under a lock, while the list of running transfers
 * belongs to the worker thread. A transfer holds its request weakly, so a caller who drops the
 * request abandons the download.
 */
#include "engine/desktop/CurlHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttps(const std::string& url) {
  static constexpr std::string_view kHttps = "https://";
  return url.size() >= kHttps.size() && std::equal(kHttps.begin(), kHttps.end(), url.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

// One GET in flight. Owned by the worker; the request it answers belongs to whoever waits.
struct Transfer {
  // Weak on purpose: an expired pointer is how the worker learns that nobody waits any more.
  std::weak_ptr<HttpRequest> request;
  std::string url;
  std::chrono::milliseconds timeout{};
  std::size_t limit = 0;
  // Null until Configure creates it, then owned here. It must be out of the multi handle before
  // the destructor cleans it up.
  CURL* easy = nullptr;
  std::string body;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }

  // A failure is logged even when the request is already gone; the result itself is then dropped.
  void Publish(HttpResult result) {
    if (!result.ok()) Log::Debug("HTTP GET " + UrlForLog(url) + " failed: " + result.error);
    if (auto r = request.lock()) r->Complete(std::move(result));
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // The body never grows past the limit, so the subtraction cannot wrap. With a limit of 10 and 8
  // bytes held, a chunk of 3 exceeds the 2 left and is refused whole, while a chunk of 2 still
  // fits.
  if (n > t->limit - t->body.size()) {
    t->tooLarge = true;
    return 0;  // aborts the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

}  // namespace

struct CurlHttp::Worker {
  explicit Worker(CurlHttpOptions o) : options(std::move(o)) {
    InitCurlOnce();
    multi = curl_multi_init();
    if (!multi) throw std::runtime_error("curl_multi_init failed");
    // Started last, because Run uses the multi handle at once.
    thread = std::thread([this] { Run(); });
  }

  ~Worker() {
    {
      std::lock_guard guard(lock);
      stopping = true;
    }
    // Cuts short a poll that could otherwise sleep for a minute. The multi handle may go only
    // after the join, when CancelAll has detached every transfer from it.
    curl_multi_wakeup(multi);
    thread.join();
    curl_multi_cleanup(multi);
  }

  void Enqueue(std::unique_ptr<Transfer> t) {
    {
      std::lock_guard guard(lock);
      queued.push_back(std::move(t));
    }
    curl_multi_wakeup(multi);
  }

  void Run();
  CURLcode Configure(Transfer& t) const;
  void Finish(Transfer& t, CURLcode code);
  HttpResult ResultOf(Transfer& t, CURLcode code) const;
  void DropAbandoned();
  void CancelAll();

  // Const, so both the caller's thread and the worker read it without the lock.
  const CurlHttpOptions options;
  CURLM* multi = nullptr;
  std::mutex lock;
  std::vector<std::unique_ptr<Transfer>> queued;  // guarded by lock
  bool stopping = false;                          // guarded by lock
  std::vector<std::unique_ptr<Transfer>> running;  // worker thread only
  std::thread thread;
};

// Each round takes in new transfers, lets curl move data, publishes what finished, drops what was
// abandoned and then sleeps in the poll. Stopping is looked at once per round; whatever is still
// queued then is left for CancelAll.
void CurlHttp::Worker::Run() {
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> fresh;
    {
      std::lock_guard guard(lock);
      if (stopping) break;
      // Swapping keeps the lock short: setting up the transfers happens outside it, so Enqueue is
      // not held up.
      fresh.swap(queued);
    }
    for (auto& t : fresh) {
      if (t->request.expired()) continue;
      if (CURLcode code = Configure(*t); code != CURLE_OK) {
        t->Publish(HttpResult::Failure(std::string("could not set up the transfer: ") + curl_easy_strerror(code)));
        continue;
      }
      curl_multi_add_handle(multi, t->easy);
      // Only the pointer moves. The Transfer stays at its address, which curl holds as private
      // data, write target and error buffer.
      running.push_back(std::move(t));
    }

    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      // Finish removes the easy handle, which invalidates msg, so the result code goes in by
      // value. Afterwards t is destroyed too.
      Finish(*t, msg->data.result);
    }
    DropAbandoned();

    // Woken early by curl's own timers, socket activity, or Enqueue / stop (curl_multi_wakeup).
    // While transfers run, wake often enough to notice abandoned requests.
    curl_multi_poll(multi, nullptr, 0, running.empty() ? 60'000 : 100, nullptr);
  }
  CancelAll();
}

CURLcode CurlHttp::Worker::Configure(Transfer& t) const {
  t.easy = curl_easy_init();
  if (!t.easy) return CURLE_OUT_OF_MEMORY;
  CURL* e = t.easy;
  // Clamped because long may have 32 bits: 3,000,000,000 ms would then become 2,147,483,647. To
  // curl, a total time-out of 0 means no time-out.
  const long timeoutMs = static_cast<long>(std::min<std::chrono::milliseconds::rep>(t.timeout.count(), LONG_MAX));
  CURLcode first = CURLE_OK;
  // Remembers the first error and still tries the remaining options. The value goes to a variadic
  // C function, so its type must be exactly what the option expects, hence the L suffixes.
  auto set = [&](CURLoption option, auto value) {
    CURLcode c = curl_easy_setopt(e, option, value);
    if (first == CURLE_OK) first = c;
  };
  set(CURLOPT_URL, t.url.c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(&t));
  set(CURLOPT_WRITEFUNCTION, &OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
  set(CURLOPT_ERRORBUFFER, t.errorText);
  set(CURLOPT_NOSIGNAL, 1L);  // signals are the process's, not ours; we run on a thread
  set(CURLOPT_TIMEOUT_MS, timeoutMs);
  set(CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  set(CURLOPT_USERAGENT, "Tamblor");
  // Only web addresses, also after a redirect; an https page may not send us to plain http.
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(t.url) ? "https" : "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, options.maxRedirects);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  // A declared length past the limit fails before any byte is read; OnBody catches the rest.
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  if (!options.trustedCertificatesPem.empty()) {
    // The blob struct is a local; CURL_BLOB_COPY makes curl take its own copy of the certificates.
    curl_blob blob{const_cast<char*>(options.trustedCertificatesPem.data()), options.trustedCertificatesPem.size(),
                   CURL_BLOB_COPY};
    set(CURLOPT_CAINFO_BLOB, &blob);
    set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }
  return first;
}

// Moves the body out of the transfer, so it can be called only once for each.
HttpResult CurlHttp::Worker::ResultOf(Transfer& t, CURLcode code) const {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK) return HttpResult::Response(static_cast<int>(status), std::move(t.body));
  // A failed transfer keeps the last status seen (a redirect's, a too-large page's), no body.
  std::string error;
  // When OnBody refuses a chunk, curl reports just a write error, so the flag is what tells an
  // oversized page from other failures.
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    error = "the page is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    error = "timed out after " + std::to_string(t.timeout.count()) + " ms";
  } else {
    // curl fills the buffer only for some errors; the general text for the code stands in when it
    // is empty.
    error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
  }
  return HttpResult::Failure(std::move(error), static_cast<int>(status));
}

// Detaches the handle, publishes, then erases the transfer from the running list. The erase
// destroys t, so nothing may use it after that.
void CurlHttp::Worker::Finish(Transfer& t, CURLcode code) {
  curl_multi_remove_handle(multi, t.easy);
  t.Publish(ResultOf(t, code));
  std::erase_if(running, [&](const auto& p) { return p.get() == &t; });
}

// Nothing is published here, as no one is left to receive it. The 100 ms poll limit bounds how
// long an abandoned download goes on unnoticed.
void CurlHttp::Worker::DropAbandoned() {
  std::erase_if(running, [&](const std::unique_ptr<Transfer>& t) {
    if (!t->request.expired()) return false;
    curl_multi_remove_handle(multi, t->easy);  // closes its connection
    return true;
  });
}

// Runs on the worker as its last step, so that everyone still holding a request gets an answer
// instead of waiting forever. Queued transfers have no curl handle yet and need only the answer.
void CurlHttp::Worker::CancelAll() {
  for (auto& t : running) {
    curl_multi_remove_handle(multi, t->easy);
    if (auto r = t->request.lock()) r->Complete(HttpResult::Failure("cancelled"));
  }
  running.clear();
  std::vector<std::unique_ptr<Transfer>> waiting;
  {
    std::lock_guard guard(lock);
    waiting.swap(queued);
  }
  for (auto& t : waiting) {
    if (auto r = t->request.lock()) r->Complete(HttpResult::Failure("cancelled"));
  }
}

CurlHttp::CurlHttp(CurlHttpOptions options) : m_Worker(std::make_unique<Worker>(std::move(options))) {}

// Defined here, where Worker is a complete type, as unique_ptr needs for deleting it.
CurlHttp::~CurlHttp() = default;

// Returns without waiting for the network. The returned pointer is the only strong reference made
// here: letting it go before completion cancels the transfer.
std::shared_ptr<HttpRequest> CurlHttp::Start(const std::string& url, std::chrono::milliseconds timeout) {
  auto request = std::make_shared<HttpRequest>(url);
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->url = url;
  t->timeout = timeout;
  t->limit = m_Worker->options.maxBodyBytes;
  m_Worker->Enqueue(std::move(t));
  return request;
}

}  // namespace engine
