#pragma once
// A tiny HTTP/1.1 server for the download tests, on 127.0.0.1 and a port the system picks. Each
// connection gets its own thread: it reads one request and answers what the route says, or holds
// the connection open without a word (a server that never answers) until the server stops.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace nettest {

struct Reply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool sendLength = true; ///< false: no Content-Length, the body ends when the connection closes
    bool hang = false;      ///< accept, read the request, never answer
};

inline Reply answer(int status, std::string body) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}
inline Reply ok(std::string body) {
    return answer(200, std::move(body));
}
/// The body without a Content-Length: it ends when the connection closes.
inline Reply streamed(std::string body) {
    Reply r = ok(std::move(body));
    r.sendLength = false;
    return r;
}
inline Reply redirect(int status, std::string location) {
    Reply r = answer(status, "");
    if (!location.empty()) r.headers.emplace_back("Location", std::move(location));
    return r;
}
inline Reply silence() {
    Reply r;
    r.hang = true;
    return r;
}

class LoopbackServer {
  public:
    using Route = std::function<Reply(const std::string& path)>;

    explicit LoopbackServer(Route route) : route_(std::move(route)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listen_, 16) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
            ::pipe2(stopPipe_, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot start the loopback server");
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackServer() {
        char c = 1;
        (void)!::write(stopPipe_[1], &c, 1);
        acceptor_.join();
        for (auto& t : connections_)
            t.join();
        ::close(listen_);
        ::close(stopPipe_[0]);
        ::close(stopPipe_[1]);
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    /// Connections accepted so far.
    int connections() const { return accepted_.load(); }
    /// Request paths in the order they arrived.
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

  private:
    // Waits for `fd` to be readable; false when the server is stopping.
    bool waitReadable(int fd) {
        pollfd p[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        for (;;) {
            if (::poll(p, 2, -1) < 0) return false;
            if (p[1].revents) return false;
            if (p[0].revents) return true;
        }
    }

    void acceptLoop() {
        while (waitReadable(listen_)) {
            int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++accepted_;
            connections_.emplace_back([this, fd] { serve(fd); });
        }
    }

    void sendAll(int fd, const std::string& s) {
        size_t off = 0;
        while (off < s.size()) {
            ssize_t n = ::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return; // the client hung up (it refused an oversized body, say)
            off += size_t(n);
        }
    }

    void serve(int fd) {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            if (!waitReadable(fd)) {
                ::close(fd);
                return;
            }
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                ::close(fd);
                return;
            }
            request.append(buf, size_t(n));
        }
        // "GET /path HTTP/1.1"
        size_t s1 = request.find(' '), s2 = request.find(' ', s1 + 1);
        std::string path = s1 == std::string::npos ? "" : request.substr(s1 + 1, s2 - s1 - 1);
        {
            std::lock_guard lock(mutex_);
            paths_.push_back(path);
        }
        Reply r = route_(path);
        if (r.hang) {
            // Until the client gives up or the server stops.
            while (waitReadable(fd) && ::recv(fd, buf, sizeof buf, 0) > 0) {
            }
            ::close(fd);
            return;
        }
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " Whatever\r\nConnection: close\r\n";
        if (r.sendLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        for (auto& [k, v] : r.headers)
            head += k + ": " + v + "\r\n";
        sendAll(fd, head + "\r\n" + r.body);
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    Route route_;
    int listen_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> connections_; // touched by the acceptor only, joined after it
    std::atomic<int> accepted_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
};

} // namespace nettest
