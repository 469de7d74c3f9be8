/*
 * Turns a path into bounded text, text into a JSON tree, and bits of that tree into short
 * messages. A caller would normally run the read first and hand its string to the parser; both
 * return false on failure and leave the reason in `error`. No state is kept between calls, and the
 * value and name checks at the end work on their argument alone.
 */
#include "platform/engine/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace sb {

using json = nlohmann::json;

// `out` keeps its old content if the open, type or size check fails, but may hold a partial file
// after a failed read, so use it only on true.
bool readContentFile(const std::string& file, size_t maxBytes, std::string& out, std::string& error) {
    // Non-blocking, so a FIFO at the path cannot hang the open; it is refused just below.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot read the file (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    bool ok = false;
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = std::string("cannot read the file (") + std::strerror(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "expected a file, found a folder"
                                    : "expected a regular file (this is a device, pipe or socket)";
    } else if (size_t(st.st_size) > maxBytes) {
        error = "the file is " + std::to_string(st.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " allowed for it";
    } else {
        out.clear();
        out.reserve(size_t(st.st_size));
        char buf[65536];
        ok = true;
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            // A signal that interrupts the read is no failure; the same chunk is asked for again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::string("reading the file failed (") + std::strerror(errno) + ")";
                ok = false;
                break;
            }
            if (n == 0) break;
            // The file may grow while it is read.
            if (out.size() + size_t(n) > maxBytes) {
                error = "the file is more than the " + std::to_string(maxBytes) + " bytes allowed for it";
                ok = false;
                break;
            }
            out.append(buf, size_t(n));
        }
    }
    ::close(fd);
    return ok;
}

namespace {
// Not derived from json::exception, so the handlers below can tell the nesting limit from
// malformed text.
struct TooDeep {};
} // namespace

bool parseContentJson(std::string_view text, json& out, std::string& error) {
    // The outermost container arrives with depth 0, so 100 nested levels pass and the 101st
    // throws. Returning false would merely discard that value and parse on.
    auto depthLimit = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        out = json::parse(text.begin(), text.end(), depthLimit, true, /*ignore_comments*/ true);
        return true;
    } catch (const TooDeep&) {
        error = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
    } catch (const json::parse_error& e) {
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        auto pos = what.find("syntax error");
        if (pos == std::string::npos) pos = what.find("invalid");
        error = "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(col) + ": " +
                (pos == std::string::npos ? what.substr(what.find(']') + 2) : what.substr(pos));
    } catch (const json::exception& e) {
        // Errors other than syntax, such as a number too large for a double (1e999), carry no byte
        // offset.
        std::string what = e.what();
        error = "malformed JSON: " + what.substr(what.find(']') + 2);
    }
    // The parser quotes the token it stopped at, which may be a whole file long.
    if (error.size() > 200) error = error.substr(0, 197) + "...";
    out = nullptr;
    return false;
}

std::string describeJson(const json& v) {
    switch (v.type()) {
    case json::value_t::array:
        return v.empty() ? "[]"
                         : "an array of " + std::to_string(v.size()) + (v.size() == 1 ? " value" : " values");
    case json::value_t::object:
        return v.empty() ? "{}"
                         : "an object with " + std::to_string(v.size()) + (v.size() == 1 ? " key" : " keys");
    case json::value_t::string: {
        const auto& s = v.get_ref<const std::string&>();
        // The cut at 57 bytes may split a UTF-8 character; the replace handler substitutes it
        // where dump would otherwise throw.
        std::string shown =
            json(s.size() > 57 ? s.substr(0, 57) : s).dump(-1, ' ', false, json::error_handler_t::replace);
        // Goes in before the closing quote.
        if (s.size() > 57) shown.insert(shown.size() - 1, "...");
        return shown;
    }
    default:
        return v.dump();
    }
}

bool safeAssetName(std::string_view n) {
    if (n.empty() || n.front() == '/' || n.find("..") != std::string_view::npos ||
        n.find('\\') != std::string_view::npos)
        return false;
    // Without the cast, UTF-8 bytes would be negative where char is signed, and be refused.
    for (char c : n)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace sb
