// Plain HTTP GET requests over libcurl: a blocking form and one that runs on its own thread and is polled.
#pragma once
#include <atomic>
#include <memory>
#include <string>

namespace vk {

struct HttpResult {
    // True when a response arrived with a status below 400; the connectivity check needs no more.
    bool ok = false;
    long status = 0;     // 0 when no response arrived
    std::string error;   // empty when ok
    std::string body;
};

// One request in flight. The worker thread owns a share of it, so the caller may drop it at any time.
class HttpRequest {
public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Meaningful once done(); before that it is an empty, failed result.
    const HttpResult& result() const;

private:
    friend struct Http;
    std::atomic<bool> done_{false};
    HttpResult result_;
};

struct Http {
    // Only http and https; redirects are followed. Bodies are capped at 16 MiB.
    static HttpResult Get(const std::string& url, double timeoutSeconds = 10.0);
    static std::shared_ptr<HttpRequest> GetAsync(const std::string& url, double timeoutSeconds = 10.0);
};

}  // namespace vk
