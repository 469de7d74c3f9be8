#include "platform/net/UrlRules.h"

#ifdef __EMSCRIPTEN__
#include <cstdlib>
#include <emscripten.h>
#else
#include <curl/curl.h>
#endif

#include <memory>

namespace sb {

namespace {

struct ParsedUrl {
    std::string scheme, host;
};

#ifdef __EMSCRIPTEN__
// The page reads URLs with the browser's own parser, the one its fetch and window.open use:
// "scheme\nhost" (malloc'd), or null for text that is not an absolute URL.
// clang-format off
EM_JS(char*, browserParseUrl, (const char* text), {
    try {
        var u = new URL(UTF8ToString(text));
        var s = u.protocol.replace(/:$/, "") + '\n' + u.hostname;
        var n = lengthBytesUTF8(s) + 1;
        var p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});
// clang-format on
#else
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// A part the URL lacks comes back as "", so callers can test for a missing host with empty().
std::string part(CURLU* u, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(u, which, &text, 0) != CURLUE_OK || !text) return {};
    std::string s = text;
    curl_free(text);
    return s;
}
#endif

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// "" and the parsed parts, or why the text is not a URL we read at all.
std::string parse(std::string_view url, ParsedUrl& out) {
    if (url.empty()) return "the URL is empty";
    // The bytes are read as unsigned because a signed char would make UTF-8 bytes negative and so
    // refuse them as control characters. This runs before parsing since the browser's parser
    // silently strips tabs and newlines.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "the URL contains spaces or control characters";
#ifdef __EMSCRIPTEN__
    // The copy supplies the terminating zero that a string_view need not have.
    char* parsed = browserParseUrl(std::string(url).c_str());
    if (!parsed) return "not an absolute URL";
    std::string both = parsed;
    std::free(parsed);
    size_t nl = both.find('\n');
    out.scheme = lower(both.substr(0, nl));
    out.host = nl == std::string::npos ? "" : lower(both.substr(nl + 1));
    return {};
#else
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u) return "out of memory";
    // No guessed or default scheme: "example.com/x" and local paths are refused, not completed.
    if (curl_url_set(u.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
        return "not an absolute URL with a scheme curl supports";
    out.scheme = lower(part(u.get(), CURLUPART_SCHEME));
    out.host = lower(part(u.get(), CURLUPART_HOST));
    return {};
#endif
}

// Compares the whole host, so "localhost.example.com" does not match.
bool loopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost";
}

} // namespace

std::string fetchRefusal(std::string_view url, bool allowLoopbackHttp) {
    ParsedUrl p;
    if (std::string why = parse(url, p); !why.empty()) return why;
    if (p.scheme == "https") return p.host.empty() ? "the URL has no host" : "";
    if (p.scheme == "http") {
        if (!allowLoopbackHttp) return "only https:// URLs are downloaded";
        if (!loopbackHost(p.host))
            return "plain http:// is allowed to 127.0.0.1 and localhost only (allowLoopbackHttp)";
        return {};
    }
    return "only https:// URLs are downloaded, not " + p.scheme + ":";
}

std::string openRefusal(std::string_view url) {
    ParsedUrl p;
    if (std::string why = parse(url, p); !why.empty()) return why;
    if (p.scheme != "https") return "only https:// links are opened, not " + p.scheme + ":";
    return p.host.empty() ? "the URL has no host" : "";
}

bool isLoopbackHttp(std::string_view url) {
    ParsedUrl p;
    // parse() must stay first: it fills p before the other two tests read it.
    return parse(url, p).empty() && p.scheme == "http" && loopbackHost(p.host);
}

} // namespace sb
