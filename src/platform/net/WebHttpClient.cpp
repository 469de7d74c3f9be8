// Downloads in the web build: the browser's fetch, through Emscripten's fetch API. The browser
// runs the transfer; its callbacks arrive on the main thread between frames and are handed on
// through the queue, so callers see the same order of events as with the desktop's client.
#include <emscripten/fetch.h>

#include <cstring>

#include "platform/net/HttpClient.h"
#include "platform/net/UrlRules.h"

namespace sb {

struct FetchHttpClient::Impl {
    MainThreadQueue& results;
    HttpClientOptions options;
    bool alive = true;

    void answer(HttpResponse res, PostOwner owner, HttpCallback done) {
        if (!alive) return;
        results.post([res = std::move(res), done = std::move(done)]() mutable { done(std::move(res)); }, owner);
    }
};

namespace {

struct Pending {
    std::shared_ptr<FetchHttpClient::Impl> client;
    HttpRequest request;
    PostOwner owner;
    HttpCallback done;
};

void finished(emscripten_fetch_t* f, bool transferred) {
    std::unique_ptr<Pending> p(static_cast<Pending*>(f->userData));
    HttpResponse res;
    res.url = p->request.url;
    res.status = f->status;
    if (!transferred)
        res.error = f->status ? "HTTP status " + std::to_string(f->status)
                              : "the download failed or timed out (" + std::string(f->statusText) + ")";
    else if (f->status != 200)
        res.error = "HTTP status " + std::to_string(f->status);
    else if (size_t(f->numBytes) > p->request.maxBytes)
        res.error = "the body is larger than " + std::to_string(p->request.maxBytes) + " bytes";
    else
        res.body.assign(f->data, size_t(f->numBytes));
    emscripten_fetch_close(f);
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
    std::string url = request.url;
    attr.userData = new Pending{impl_, std::move(request), owner, std::move(done)};
    emscripten_fetch(&attr, url.c_str());
}

} // namespace sb
