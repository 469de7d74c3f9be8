#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/UrlRules.h"

namespace sb {

namespace {

using Clock = std::chrono::steady_clock;

// libcurl asks for one global set-up per process before any other call, and it is not safe to
// race; everything else (handles, the network thread) belongs to each client.
void curlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    HttpRequest request;
    PostOwner owner;
    HttpCallback done;
    std::string url; // of the current hop
    int redirects = 0;
    Clock::time_point deadline;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

size_t receive(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->request.maxBytes) {
        t->tooLarge = true;
        return 0; // not all taken: curl ends the transfer
    }
    t->body.append(data, n);
    return n;
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

struct CurlHttpClient::Impl {
    MainThreadQueue& results;
    HttpClientOptions options;

    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> inbox; // handed from get() to the network thread
    bool stop = false;
    std::atomic<size_t> inFlight{0};
    CURLM* multi = nullptr;
    std::thread thread;

    // Network thread only.
    std::list<std::unique_ptr<Transfer>> running;

    Impl(MainThreadQueue& q, HttpClientOptions o) : results(q), options(std::move(o)) {}

    void post(Transfer& t, HttpResponse r) {
        r.url = t.request.url;
        if (!r.ok()) r.body.clear();
        results.post([done = std::move(t.done), r = std::move(r)]() mutable { done(std::move(r)); }, t.owner);
    }

    void fail(Transfer& t, long status, std::string error) {
        HttpResponse r;
        r.status = status;
        r.error = std::move(error);
        post(t, std::move(r));
    }

    // Sets the handle up for the current hop; false (with the failure posted) when out of time.
    bool startHop(Transfer& t) {
        using std::chrono::milliseconds;
        long left = long(std::chrono::duration_cast<milliseconds>(t.deadline - Clock::now()).count());
        if (left <= 0) {
            fail(t, 0, "timed out after " + std::to_string(t.request.totalTimeoutMs) + " ms");
            return false;
        }
        CURL* e = t.easy;
        curl_easy_reset(e);
        bool loopback = isLoopbackHttp(t.url);
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
        // Without a network a name lookup can hang for many seconds; quitting the game must not
        // wait for the resolver thread.
        curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &receive);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_USERAGENT, options.userAgent.c_str());
        // The hop's URL passed our rules; the transport may speak only that scheme.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, loopback ? "http" : "https");
        // We follow redirects ourselves, so that each hop meets the same rules before it connects.
        // Should curl ever follow by itself, it may only go to https.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // A loopback test server is reached directly, never through a proxy from the environment.
        if (loopback) curl_easy_setopt(e, CURLOPT_PROXY, "");
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                         std::max(1L, std::min(t.request.connectTimeoutMs, left)));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, left);
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                         curl_off_t(std::min<uint64_t>(t.request.maxBytes, uint64_t(INT64_MAX))));
        t.body.clear();
        t.tooLarge = false;
        t.errorText[0] = 0;
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            fail(t, 0, "cannot start the download");
            return false;
        }
        return true;
    }

    // A hop ended. True when the transfer goes on (a redirect was started).
    bool finishHop(Transfer& t, CURLcode code) {
        curl_multi_remove_handle(multi, t.easy);
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (code != CURLE_OK) {
            std::string limit = std::to_string(t.request.maxBytes);
            if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                fail(t, status, "the body is larger than the limit of " + limit + " bytes");
            else
                fail(t, status, t.errorText[0] ? t.errorText : curl_easy_strerror(code));
            return false;
        }
        if (isRedirect(status)) {
            char* next = nullptr;
            curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &next);
            if (!next) {
                fail(t, status, "HTTP status " + std::to_string(status) + " without a Location");
                return false;
            }
            if (t.redirects >= kMaxHttpRedirects) {
                fail(t, status, "more than " + std::to_string(kMaxHttpRedirects) + " redirects");
                return false;
            }
            std::string target = next;
            if (std::string why = fetchRefusal(target, options.allowLoopbackHttp); !why.empty()) {
                fail(t, status, "redirect to " + target + " refused: " + why);
                return false;
            }
            ++t.redirects;
            t.url = std::move(target);
            return startHop(t);
        }
        if (status != 200) {
            fail(t, status, "HTTP status " + std::to_string(status));
            return false;
        }
        HttpResponse r;
        r.status = status;
        r.body = std::move(t.body);
        post(t, std::move(r));
        return false;
    }

    void loop() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                fresh.swap(inbox);
            }
            for (auto& t : fresh) {
                t->easy = curl_easy_init();
                if (!t->easy) {
                    fail(*t, 0, "cannot start the download");
                    --inFlight;
                    continue;
                }
                if (startHop(*t)) {
                    running.push_back(std::move(t));
                } else {
                    curl_easy_cleanup(t->easy);
                    --inFlight;
                }
            }
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
                if (finishHop(*t, m->data.result)) continue;
                curl_easy_cleanup(t->easy);
                running.remove_if([t](const auto& p) { return p.get() == t; });
                --inFlight;
            }
            // Sleeps until a socket is ready, a curl timer is due or get() / the destructor wakes it.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: abandon what runs; nobody is told.
        for (auto& t : running) {
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
        }
        running.clear();
    }
};

CurlHttpClient::CurlHttpClient(MainThreadQueue& results, HttpClientOptions options)
    : impl_(std::make_unique<Impl>(results, std::move(options))) {}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stop = true;
    }
    if (impl_->thread.joinable()) {
        curl_multi_wakeup(impl_->multi);
        impl_->thread.join();
    }
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
    // Requests that never reached the network thread are dropped with their callbacks.
    impl_->inbox.clear();
}

void CurlHttpClient::get(HttpRequest request, PostOwner owner, HttpCallback done) {
    impl_->results.assertMainThread();
    curlGlobalInit();
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->owner = owner;
    t->done = std::move(done);
    t->url = t->request.url;
    t->deadline = Clock::now() + std::chrono::milliseconds(std::max(1L, t->request.totalTimeoutMs));
    if (!t->done) t->done = [](HttpResponse) {};
    // Refused before any connection is made; the answer still comes through the queue, so a caller
    // sees one order of events whatever the URL.
    if (std::string why = fetchRefusal(t->url, impl_->options.allowLoopbackHttp); !why.empty()) {
        impl_->fail(*t, 0, why);
        return;
    }
    if (!impl_->thread.joinable()) {
        impl_->multi = curl_multi_init();
        if (!impl_->multi) {
            impl_->fail(*t, 0, "cannot start the network");
            return;
        }
        impl_->thread = std::thread([impl = impl_.get()] { impl->loop(); });
    }
    {
        std::lock_guard lock(impl_->mutex);
        impl_->inbox.push_back(std::move(t));
        ++impl_->inFlight;
    }
    curl_multi_wakeup(impl_->multi);
}

size_t CurlHttpClient::running() const {
    return impl_->inFlight.load();
}

} // namespace sb
