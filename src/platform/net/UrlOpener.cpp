#include "platform/net/UrlOpener.h"

#include <SDL.h>

#include "platform/engine/Log.h"
#include "platform/net/UrlRules.h"

namespace sb {

bool UrlOpener::open(std::string_view url) {
    if (std::string why = openRefusal(url); !why.empty()) {
        if (log_) log_->debug("open-url refused (", why, "): ", url.size() > 200 ? url.substr(0, 200) : url);
        return false;
    }
    return launch(std::string(url));
}

bool SdlUrlOpener::launch(const std::string& url) {
    // SDL hands the link to the platform's opener as one argument (xdg-open on Linux, the
    // activity or application APIs on phones); no shell ever reads it.
    if (SDL_OpenURL(url.c_str()) != 0) {
        if (log_) log_->debug("open-url failed: ", SDL_GetError());
        return false;
    }
    return true;
}

bool LogUrlOpener::launch(const std::string& url) {
    if (log_) log_->info("open-url ", url);
    return true;
}

} // namespace sb
