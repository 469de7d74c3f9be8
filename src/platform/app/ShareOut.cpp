/*
 * Finds or makes the folder for clips, and hands text and files to the system or the browser page.
 * The browser build does the latter through small JavaScript functions wrapped in C++ ones; the
 * other build has the same functions on top of SDL, or as stubs that return false or an empty
 * string. Callers can therefore call them in either build and go by the result.
 */
#include "platform/app/ShareOut.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sb {

namespace {

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs: only $HOME is expanded, the one variable
// that file's format allows.
std::string xdgPictures(const std::string& home) {
    std::string config;
    // A set but empty XDG_CONFIG_HOME counts as unset.
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c)
        config = c;
    else if (!home.empty())
        config = home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The length test makes sure the closing quote is not the opening one: a line that stops
        // right after the key also ends in '"'.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string v = line.substr(key.size(), line.size() - key.size() - 1);
        // With home "/home/u", "$HOME/Pictures" becomes "/home/u/Pictures". A value that is still
        // not absolute is passed over, and the search goes on to the next line.
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        if (!v.empty() && v[0] == '/') return v;
    }
    return home.empty() ? std::string() : home + "/Pictures";
}

} // namespace

std::string clipFolder(const std::string& clipDir, std::string& error) {
    std::string dir = clipDir;
    if (dir.empty()) {
        const char* h = std::getenv("HOME");
        dir = xdgPictures(h ? h : "");
    }
    if (dir.empty()) {
        error = "no pictures folder (HOME is not set)";
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The outcome decides, not the error from create_directories: a folder that already exists is
    // fine, while a plain file at that path is refused.
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "cannot make the folder " + dir;
        return {};
    }
    return dir;
}

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, browserCopy, (const char* text), {
    var t = UTF8ToString(text);
    if (typeof navigator === 'undefined' || !navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(t).catch(function() {});
    return 1;
});

EM_JS(int, browserShareFile, (const char* bytes, int size, const char* name, const char* mime), {
    if (typeof document === 'undefined') return 0; // under node: the test programs
    var data = HEAPU8.slice(bytes, bytes + size);
    var n = UTF8ToString(name);
    var type = UTF8ToString(mime);
    var file = new File([data], n, {type : type});
    var download = function() {
        var a = document.createElement('a');
        a.href = URL.createObjectURL(file);
        a.download = n;
        document.body.appendChild(a);
        a.click();
        // The URL and the anchor are kept for a second so that the download can start before they
        // go.
        setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    };
    if (navigator.canShare && navigator.canShare({files : [file]}))
        navigator.share({files : [file], title : 'Stickbox'}).catch(download);
    else
        download();
    return 1;
});

EM_JS(char*, browserAddress, (int fragment), {
    // Under node (the test programs) there is no page.
    var s = typeof location === 'undefined' ? "" : fragment ? location.hash : location.href.split('#')[0];
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(int, browserPage, (), { return typeof document === 'undefined' ? 0 : 1; });
// clang-format on

bool inBrowser() {
    return browserPage() != 0;
}

// True means the page accepted the request. The write finishes later, and a refusal by the browser
// is swallowed in browserCopy.
bool copyToClipboard(const std::string& text, bool) {
    return browserCopy(text.c_str()) != 0;
}

bool shareFileInBrowser(std::string_view bytes, const std::string& name, const std::string& mime) {
    return browserShareFile(bytes.data(), int(bytes.size()), name.c_str(), mime.c_str()) != 0;
}

namespace {
std::string address(bool fragment) {
    char* p = browserAddress(fragment ? 1 : 0);
    std::string s = p ? p : "";
    std::free(p);
    return s;
}
} // namespace

std::string pageAddress() {
    return address(false);
}
std::string pageFragment() {
    return address(true);
}
#else
bool inBrowser() {
    return false;
}

bool copyToClipboard(const std::string& text, bool headless) {
    // SDL's clipboard belongs to its video subsystem, so without that the call is not tried. SDL
    // reports success as 0.
    if (headless || SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool shareFileInBrowser(std::string_view, const std::string&, const std::string&) {
    return false;
}
std::string pageAddress() {
    return {};
}
std::string pageFragment() {
    return {};
}
#endif

} // namespace sb
