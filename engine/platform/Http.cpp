// libcurl behind the HTTP requests; asynchronous requests run on a detached thread each.
#include "engine/platform/Http.h"
#include <curl/curl.h>
#include <algorithm>
#include <mutex>
#include <thread>

namespace vk {
namespace {
// Runs each GET on its own libcurl easy handle. Get does the whole transfer on the calling thread
// and folds every outcome into an HttpResult; GetAsync runs the same Get on a worker. The worker
// fills result_ first and sets done_ last with release order, and result() reads result_ only
// after done() has seen the flag, so no lock is needed.
constexpr size_t kMaxBody = 16u << 20;

void GlobalInit() {
    // curl_global_init is not thread-safe in every libcurl release; once is enough for the process.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* userp) {
    auto* body = static_cast<std::string*>(userp);
    const size_t n = size * count;
    // A chunk that would pass the limit is dropped whole, while earlier chunks stay in the body.
    if (body->size() + n > kMaxBody) return 0;  // makes curl fail with a write error
    body->append(data, n);
    return n;
}

const HttpResult& PendingResult() {
    // result() returns a reference, so the placeholder must outlive the call. It also keeps
    // callers away from result_ while the worker may be writing it.
    static const HttpResult pending{false, 0, "pending", {}};
    return pending;
}
}  // namespace

const HttpResult& HttpRequest::result() const { return done() ? result_ : PendingResult(); }

HttpResult Http::Get(const std::string& url, double timeoutSeconds) {
    GlobalInit();
    HttpResult r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "curl_easy_init failed";
        return r;
    }
    char errbuf[CURL_ERROR_SIZE] = {};
    // libcurl reads 0 as no timeout, so the floor is 1 ms: 2.5 s gives 2500, and 0.0004 s gives 1
    // instead of 0.
    const long timeoutMs = std::max(1L, static_cast<long>(timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals can't reach the right thread
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "vornak");

    const CURLcode code = curl_easy_perform(curl);
    // Read even after a failed transfer, so a timeout in mid-body can leave a status of 200 with
    // ok false.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    if (code != CURLE_OK) {
        r.error = errbuf[0] ? errbuf : curl_easy_strerror(code);
    } else if (r.status >= 400) {
        // To curl a 404 is a completed transfer, so it becomes a failure here; the body is still
        // returned.
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.ok = true;
    }
    curl_easy_cleanup(curl);
    return r;
}

std::shared_ptr<HttpRequest> Http::GetAsync(const std::string& url, double timeoutSeconds) {
    GlobalInit();
    auto request = std::make_shared<HttpRequest>();
    try {
        // The copies of url and request keep both alive after GetAsync returns.
        std::thread([request, url, timeoutSeconds] {
            request->result_ = Get(url, timeoutSeconds);
            request->done_.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error& e) {
        // No worker exists here, so writing result_ can't race, and setting done_ keeps pollers
        // from waiting forever.
        request->result_.error = std::string("Can't start the request thread: ") + e.what();
        request->done_.store(true, std::memory_order_release);
    }
    return request;
}

}  // namespace vk
