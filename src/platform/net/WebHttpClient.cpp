// Downloads in the web build: the browser's fetch, through Emscripten's fetch API. The browser
// runs the transfer; its callbacks arrive on the main thread between frames and are handed on
// through the queue, so callers see the same order of events as with the desktop's client.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstdlib>
#include <cstring>

#include "platform/net/HttpClient.h"
#include "platform/net/UrlRules.h"

namespace sb {

struct FetchHttpClient::Impl {
    MainThreadQueue& results;
    HttpClientOptions options;
    bool alive = true;
    size_t running = 0; // started and not yet answered

    void answer(HttpResponse res, PostOwner owner, HttpCallback done) {
        if (!alive) return;
        results.post([res = std::move(res), done = std::move(done)]() mutable { done(std::move(res)); },
                     owner);
    }
};

namespace {

// The URL the response came from, after the browser's redirects: its request object's responseURL
// ("" when it has none, e.g. a failure before any response). Read before the fetch is closed.
// clang-format off
EM_JS(char*, fetchFinalUrl, (unsigned id), {
    var xhr = typeof Fetch !== 'undefined' && Fetch.xhrs ? Fetch.xhrs[id - 1] : null;
    var url = xhr && xhr.responseURL ? xhr.responseURL : "";
    var n = lengthBytesUTF8(url) + 1;
    var p = _malloc(n);
    stringToUTF8(url, p, n);
    return p;
});
// clang-format on

// Stops a transfer in progress: the request object's abort(), which the browser honours at once.
// clang-format off
EM_JS(void, fetchAbort, (unsigned id), {
    var xhr = typeof Fetch !== 'undefined' && Fetch.xhrs ? Fetch.xhrs[id - 1] : null;
    if (xhr) xhr.abort();
});
// clang-format on

std::string finalUrlOf(emscripten_fetch_t* f) {
    char* url = fetchFinalUrl(f->id);
    std::string s = url ? url : "";
    std::free(url);
    return s;
}

struct Pending {
    std::shared_ptr<FetchHttpClient::Impl> client;
    HttpRequest request;
    PostOwner owner;
    HttpCallback done;
    /// Stopped at the size limit and answered then; a later callback only tidies up.
    bool answered = false;
};

std::string tooLarge(const Pending& p) {
    return "the body is larger than the limit of " + std::to_string(p.request.maxBytes) + " bytes";
}

// The browser tells the size as it goes (the Content-Length when the server sends one, and the
// bytes so far): past the limit the transfer is stopped there and the caller answered at once,
// rather than taking the whole body into memory first.
void onProgress(emscripten_fetch_t* f) {
    auto* p = static_cast<Pending*>(f->userData);
    if (p->answered) return;
    const uint64_t limit = p->request.maxBytes;
    if (f->totalBytes <= limit && f->dataOffset + f->numBytes <= limit) return;
    p->answered = true;
    HttpResponse res;
    res.url = p->request.url;
    res.status = f->status;
    res.error = tooLarge(*p);
    if (p->client->running > 0) --p->client->running;
    p->client->answer(std::move(res), p->owner, std::move(p->done));
    fetchAbort(f->id);
}

void finished(emscripten_fetch_t* f, bool transferred) {
    std::unique_ptr<Pending> p(static_cast<Pending*>(f->userData));
    if (p->answered) {
        emscripten_fetch_close(f);
        return;
    }
    HttpResponse res;
    res.url = p->request.url;
    res.status = f->status;
    // The browser follows redirects itself and lets us see only where it ended: that place must
    // pass the same rules as the URL asked for (desktop checks every hop before it connects).
    std::string landed = finalUrlOf(f);
    std::string why = landed.empty() || landed == p->request.url
                          ? ""
                          : fetchRefusal(landed, p->client->options.allowLoopbackHttp);
    if (!why.empty())
        res.error = "redirect to " + landed.substr(0, 200) + " refused: " + why;
    else if (!transferred)
        res.error = f->status ? "HTTP status " + std::to_string(f->status)
                              : "the download failed or timed out (" + std::string(f->statusText) + ")";
    else if (f->status != 200)
        res.error = "HTTP status " + std::to_string(f->status);
    else if (size_t(f->numBytes) > p->request.maxBytes)
        res.error = tooLarge(*p);
    else
        res.body.assign(f->data, size_t(f->numBytes));
    emscripten_fetch_close(f);
    if (p->client->running > 0) --p->client->running;
    p->client->answer(std::move(res), p->owner, std::move(p->done));
}

void onSuccess(emscripten_fetch_t* f) {
    finished(f, true);
}
void onError(emscripten_fetch_t* f) {
    finished(f, false);
}

} // namespace

FetchHttpClient::FetchHttpClient(MainThreadQueue& results, HttpClientOptions options)
    : impl_(std::make_shared<Impl>(Impl{results, std::move(options)})) {}

FetchHttpClient::~FetchHttpClient() {
    impl_->alive = false;
}

void FetchHttpClient::get(HttpRequest request, PostOwner owner, HttpCallback done) {
    impl_->results.assertMainThread();
    if (!done) done = [](HttpResponse) {};
    if (std::string why = fetchRefusal(request.url, impl_->options.allowLoopbackHttp); !why.empty()) {
        HttpResponse res;
        res.url = request.url;
        res.error = why;
        impl_->answer(std::move(res), owner, std::move(done));
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(std::max(1L, request.totalTimeoutMs));
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.onprogress = onProgress;
    std::string url = request.url;
    attr.userData = new Pending{impl_, std::move(request), owner, std::move(done)};
    ++impl_->running;
    emscripten_fetch(&attr, url.c_str());
}

size_t FetchHttpClient::running() const {
    return impl_->running;
}

} // namespace sb
