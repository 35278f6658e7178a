// Tests of HTTP requests against loopback sockets: a refused port and a tiny one-shot server.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <stdlib.h>
#include <string>
#include <thread>
#include "engine/platform/Http.h"

using vk::Http;

namespace {

// A TCP socket bound to a free loopback port. Without listen() the kernel refuses connections to
// it, and while it stays open no other program can take the port.
struct LoopbackSocket {
    int fd = -1;
    // Stays 0 when bind fails, which a test can check before using the address.
    int port = 0;
    // Leaves the port in the address at zero, so the kernel picks a free one. bind doesn't report
    // its choice; getsockname reads it back, in network byte order.
    LoopbackSocket() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~LoopbackSocket() { close(fd); }
    // The numeric address keeps name lookup out of the tests.
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
};

// Answers one connection with a fixed response, then stops.
struct OneShotServer {
    LoopbackSocket sock;
    std::thread thread;
    // Listening starts before the thread does, so a client may connect at once: the kernel queues
    // the connection until accept takes it.
    explicit OneShotServer(std::string response) {
        listen(sock.fd, 1);
        // The thread uses this object's socket through `this`, so the object must stay in place
        // until the thread has ended.
        thread = std::thread([this, response = std::move(response)] {
            int c = accept(sock.fd, nullptr, nullptr);
            if (c < 0) return;
            std::string req;
            char buf[1024];
            // The blank line that ends the headers may arrive split over several reads, so the
            // search covers all the text so far. A read of 0 or an error ends the wait.
            while (req.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = read(c, buf, sizeof buf);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            (void)!write(c, response.data(), response.size());
            close(c);
        });
    }
    // Joins before the members are destroyed, so the socket outlives the thread. The thread waits
    // in accept, so a test must connect once or this never returns.
    ~OneShotServer() { thread.join(); }
};

class HttpTest : public ::testing::Test {
protected:
    // A proxy from the environment would turn loopback requests into proxy errors.
    void SetUp() override {
        for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(v);
    }
};

// Takes the blocking and the polled call through the same failure.
TEST_F(HttpTest, RefusedConnectionFailsWithAnError) {
    LoopbackSocket closedPort;
    ASSERT_GT(closedPort.port, 0);
    auto r = Http::Get(closedPort.url(), 5.0);
    EXPECT_FALSE(r.ok);
    // Status 0 stands for no HTTP response at all, unlike a 404 or 503, which are failures with a
    // status.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());

    auto request = Http::GetAsync(closedPort.url(), 5.0);
    while (!request->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(request->result().ok);
    EXPECT_FALSE(request->result().error.empty());
}

// An unsupported scheme and text with no scheme both have to fail with a message, not just with an
// empty result.
TEST_F(HttpTest, OnlyWebSchemesAreFetched) {
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "not a url"}) {
        auto r = Http::Get(url, 2.0);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_FALSE(r.error.empty()) << url;
    }
}

TEST_F(HttpTest, ResponsesFromALoopbackServer) {
    struct Case {
        const char* response;
        bool ok;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello", true, 200, "hello"},
        {"HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n", true, 204, ""},
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope", false, 404, "nope"},
        {"HTTP/1.1 503 Busy\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", false, 503, ""},
    };
    // The server answers once, so each case gets its own, with its own port. It never looks at the
    // requested path.
    for (const Case& c : cases) {
        OneShotServer server(c.response);
        auto request = Http::GetAsync(server.sock.url("/generate_204"), 10.0);
        while (!request->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto& r = request->result();
        EXPECT_EQ(r.ok, c.ok) << c.response << " error: " << r.error;
        EXPECT_EQ(r.status, c.status) << c.response;
        EXPECT_EQ(r.body, c.body) << c.response;
        // An error text goes with each failure and none with a success; a 404 still delivers its
        // body.
        EXPECT_EQ(r.error.empty(), c.ok) << c.response;
    }
}

}  // namespace
