#pragma once
// Downloads: asynchronous GET of bytes. The network work runs off the main thread; the result
// comes back through the main-thread queue, so a callback runs between frames like any other
// posted item, and never for an owner that is gone.
//
//   HttpRequest r{url};
//   r.maxBytes = 64 * 1024;
//   engine.http()->get(r, this, [this](HttpResponse res) {
//       if (res.ok()) text = res.body; // else res.error says why
//   });
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/MainThreadQueue.h"

namespace sb {

/// Redirects followed at most per download; one more ends it as a failure.
constexpr int kMaxHttpRedirects = 3;

struct HttpRequest {
    std::string url;
    /// Milliseconds to get a connection (each hop of a redirect chain).
    long connectTimeoutMs = 10'000;
    /// Milliseconds for the whole download, redirects included.
    long totalTimeoutMs = 30'000;
    /// Largest body accepted, in bytes. A Content-Length above it, or more bytes arriving, ends the
    /// download as a failure.
    size_t maxBytes = 4 * 1024 * 1024;
};

struct HttpResponse {
    std::string url;   ///< as requested
    long status = 0;   ///< HTTP status of the last response; 0 when none came
    std::string body;  ///< the bytes; empty on failure
    std::string error; ///< empty on success: status 200 and the whole body within the limits
    bool ok() const { return error.empty(); }
};

using HttpCallback = std::function<void(HttpResponse)>;

/// The download service an engine offers (Engine::http()).
class HttpClient {
  public:
    virtual ~HttpClient() = default;

    /// Main thread only. Starts a GET of `request.url`. `done` runs once, later, on the main
    /// thread at the frame's drain point, with the result, success or failure, and never inside
    /// get(). It never runs if `owner` is gone by then or the engine has shut down.
    virtual void get(HttpRequest request, PostOwner owner, HttpCallback done) = 0;
};

struct HttpClientOptions {
    /// Test switch (config key allowLoopbackHttp): plain http:// to 127.0.0.1 and localhost too.
    bool allowLoopbackHttp = false;
    std::string userAgent = "Stickbox/0.1";
};

/// The real client on libcurl. Only https:// URLs are fetched, with certificate and host checks;
/// redirects are followed by the client itself, at most kMaxHttpRedirects, each hop checked by the
/// same URL rules before any connection; any status but 200 is a failure. One network thread per
/// client, started by the first download.
class CurlHttpClient final : public HttpClient {
  public:
    /// Results are posted to `results`, which must outlive the client.
    CurlHttpClient(MainThreadQueue& results, HttpClientOptions options = {});
    /// Aborts every download and waits for the network thread; no callback runs for them.
    ~CurlHttpClient() override;

    void get(HttpRequest request, PostOwner owner, HttpCallback done) override;
    /// Any thread: downloads started and not yet answered (their result not yet posted).
    size_t running() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The web build's client, on the browser's fetch: the same URL rules (checked before the request),
/// time and size limits and status 200. The browser follows redirects itself and shows only the
/// last URL, which must pass the same rules, or the download fails; it does not count the hops.
/// Callbacks come through `results` like the desktop's.
class FetchHttpClient final : public HttpClient {
  public:
    FetchHttpClient(MainThreadQueue& results, HttpClientOptions options = {});
    /// Answers nothing more: downloads still running are dropped with their callbacks.
    ~FetchHttpClient() override;

    void get(HttpRequest request, PostOwner owner, HttpCallback done) override;
    /// Downloads started and not yet answered (their result not yet posted).
    size_t running() const;

    struct Impl; // shared with the downloads in flight, which outlive the client

  private:
    std::shared_ptr<Impl> impl_;
};

} // namespace sb
