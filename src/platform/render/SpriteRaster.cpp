/*
 * Finds the natural size of sprite files and turns sprites into SDL surfaces. Measuring reads only
 * the start of a file: an SVG's root element is scanned for its lengths and view box, a PNG gives
 * its size from its header, and other files are loaded in full just to learn their size. Drawing
 * one part of an SVG works on the text: the root element is rewritten to show that part, then
 * rasterised as if it were a whole picture. The same attribute scanner serves measuring and
 * rewriting. Surfaces handed out belong to the caller, and nothing is kept between calls.
 */
#include "platform/render/SpriteRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/render/SpriteRasterCache.h"

namespace sb {

namespace {

// Only `s` is lowered, so `tail` must be given in lower case: "A.SVG" matches ".svg", but nothing
// with letters would match ".SVG".
bool endsWith(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

// An SVG length in user pixels; percentages and unknown units give false so the viewBox counts.
bool parseLength(std::string_view v, float& out) {
    std::string s(v);
    // strtof needs a terminated string, which a view into the text is not, hence the copy. It
    // stops at the unit: "72pt" gives 72 and "pt", which makes 96 pixels.
    char* end = nullptr;
    float n = std::strtof(s.c_str(), &end);
    if (end == s.c_str() || !(n > 0)) return false;
    std::string unit(end);
    unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }),
               unit.end());
    // Zero marks a unit not listed below, such as "%" or "em"; `out` is then left untouched.
    float k = 0;
    if (unit.empty() || unit == "px")
        k = 1;
    else if (unit == "pt")
        k = 96.0f / 72.0f;
    else if (unit == "pc")
        k = 16;
    else if (unit == "mm")
        k = 96.0f / 25.4f;
    else if (unit == "cm")
        k = 96.0f / 2.54f;
    else if (unit == "in")
        k = 96;
    if (k == 0) return false;
    out = n * k;
    return true;
}

// The attributes of the root <svg ...> element, as name/value views into the text.
// `rootAt` (when given) is where the root element's name ends.
template <class F> bool forEachSvgAttribute(std::string_view t, F&& f, size_t* rootAt = nullptr) {
    size_t p = 0;
    for (;;) {
        p = t.find('<', p);
        if (p == std::string_view::npos) return false;
        if (t.substr(p, 4) == "<!--") {
            // Comments may mention elements; skip them whole.
            size_t end = t.find("-->", p + 4);
            if (end == std::string_view::npos) return false;
            p = end + 3;
            continue;
        }
        // The character after "<svg" must end the name, so an element whose name merely starts
        // with those letters is not taken for the root.
        char next = p + 4 < t.size() ? t[p + 4] : '\0';
        if (t.substr(p, 4) == "<svg" &&
            (std::isspace(static_cast<unsigned char>(next)) || next == '>' || next == '/'))
            break;
        ++p;
    }
    p += 4;
    // Just after "<svg", where svgPart inserts its own attributes.
    if (rootAt) *rootAt = p;
    while (p < t.size()) {
        while (p < t.size() && std::isspace(static_cast<unsigned char>(t[p])))
            ++p;
        if (p >= t.size() || t[p] == '>' || t[p] == '/') return true;
        size_t nameStart = p;
        while (p < t.size() && t[p] != '=' && !std::isspace(static_cast<unsigned char>(t[p])) && t[p] != '>')
            ++p;
        std::string_view name = t.substr(nameStart, p - nameStart);
        while (p < t.size() && std::isspace(static_cast<unsigned char>(t[p])))
            ++p;
        if (p >= t.size() || t[p] != '=') continue; // an attribute without a value
        ++p;
        while (p < t.size() && std::isspace(static_cast<unsigned char>(t[p])))
            ++p;
        // An unquoted value ends the scan but still reports the root as found; attributes already
        // passed to `f` stand.
        if (p >= t.size() || (t[p] != '"' && t[p] != '\'')) return true;
        char q = t[p++];
        size_t valueEnd = t.find(q, p);
        if (valueEnd == std::string_view::npos) return true;
        // Both views point into `t` itself. svgPart depends on this to turn them back into
        // offsets.
        f(name, t.substr(p, valueEnd - p));
        p = valueEnd + 1;
    }
    return true;
}

// Reads at most `limit` bytes. A longer file is cut there and a shorter one gives what it has;
// both count as success, so callers must cope with partial text.
bool readFile(const std::string& file, std::string& out, size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.resize(limit);
    in.read(out.data(), std::streamsize(limit));
    out.resize(size_t(in.gcount()));
    return true;
}

bool pngSize(const std::string& head, float& w, float& h) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (head.size() < 24 || !std::equal(sig, sig + 8, reinterpret_cast<const unsigned char*>(head.data())) ||
        head.compare(12, 4, "IHDR") != 0)
        return false;
    // Big-endian, read through unsigned bytes so that values from 0x80 up are not sign-extended:
    // 00 00 01 00 gives 256.
    auto be32 = [&](size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(head.data() + at);
        return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
    };
    w = float(be32(16));
    h = float(be32(20));
    return w > 0 && h > 0;
}

} // namespace

bool svgIntrinsicSize(std::string_view text, float& width, float& height) {
    float w = 0, h = 0, vbW = 0, vbH = 0;
    bool haveW = false, haveH = false, haveVb = false;
    bool found = forEachSvgAttribute(text, [&](std::string_view name, std::string_view value) {
        if (name == "width")
            haveW = parseLength(value, w);
        else if (name == "height")
            haveH = parseLength(value, h);
        else if (name == "viewBox") {
            std::string v(value);
            // strtof skips spaces but stops at a comma, so "0,0,50,100" must become "0 0 50 100"
            // first.
            std::replace(v.begin(), v.end(), ',', ' ');
            float n[4];
            const char* c = v.c_str();
            int got = 0;
            for (; got < 4; ++got) {
                char* end = nullptr;
                n[got] = std::strtof(c, &end);
                if (end == c) break;
                c = end;
            }
            // The count is tested first because `n` is not initialised: with fewer than four
            // numbers its last elements must not be read.
            haveVb = got == 4 && n[2] > 0 && n[3] > 0;
            if (haveVb) {
                vbW = n[2];
                vbH = n[3];
            }
        }
    });
    if (!found) return false;
    // One given length with a view box: the other follows the view box's aspect.
    if (haveW && !haveH && haveVb) {
        // For example, width 200 with a view box of 50 by 100 gives height 400.
        h = w * vbH / vbW;
        haveH = true;
    } else if (haveH && !haveW && haveVb) {
        w = h * vbW / vbH;
        haveW = true;
    }
    if (haveW && haveH) {
        width = w;
        height = h;
        return true;
    }
    if (haveVb) {
        width = vbW;
        height = vbH;
        return true;
    }
    return false;
}

bool isVectorSprite(const Sprite& s) {
    return endsWith(s.file, ".svg");
}

// Writes the size through a const reference, and only once both sides are known, so a failure
// leaves the sprite as it was. A sprite that already has a size never touches its file.
bool measureSprite(const Sprite& s) {
    if (s.width > 0 && s.height > 0) return true;
    if (s.file.empty()) return false;
    std::string text;
    float w = 0, h = 0;
    if (isVectorSprite(s)) {
        // The root element comes first; 64 KB covers any prologue and comments before it.
        if (!readFile(s.file, text, 64 * 1024) || !svgIntrinsicSize(text, w, h)) return false;
    } else {
        if (!readFile(s.file, text, 64) || !pngSize(text, w, h)) {
            // Not a PNG header we know: let the image loader tell.
            SDL_Surface* img = IMG_Load(s.file.c_str());
            if (!img) return false;
            w = float(img->w);
            h = float(img->h);
            SDL_FreeSurface(img);
        }
    }
    s.width = w;
    s.height = h;
    return true;
}

SpritePtr loadSpriteFile(const std::string& file, float pixelsPerUnit, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->file = file;
    // Zero, negative and NaN values all fail this test and become 100.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->pivot = pivot;
    if (!measureSprite(*s)) return nullptr;
    return s;
}

void rasterSize(float sw, float sh, float s, int& pw, int& ph) {
    // Written as a negated test so that NaN is caught too. The tiny scale brings any side up to
    // kMaxRasterSide down to one pixel.
    if (!(s > 0)) s = 1.0f / float(kMaxRasterSide);
    float longest = std::max(sw, sh) * s;
    // Both sides shrink by the same factor: 8192 by 2048 at scale 1 becomes 4096 by 1024.
    if (longest > float(kMaxRasterSide)) s *= float(kMaxRasterSide) / longest;
    // A hair under a whole pixel rounds down, so that 100 source pixels at 0.72 make 72.
    pw = std::clamp(int(std::ceil(sw * s - 1e-3f)), 1, kMaxRasterSide);
    ph = std::clamp(int(std::ceil(sh * s - 1e-3f)), 1, kMaxRasterSide);
}

// `t` must not view into `out`, which is cleared before the text is copied from it.
bool svgPart(std::string_view t, const RasterPart& part, std::string& out) {
    // The picture's own view box (or its size) and where the attributes that set it are.
    float vb[4] = {0, 0, 0, 0};
    bool haveVb = false;
    size_t rootAt = 0;
    std::vector<std::pair<size_t, size_t>> drop; // spans of width, height, viewBox, preserveAspectRatio
    bool found = forEachSvgAttribute(
        t,
        [&](std::string_view name, std::string_view value) {
            if (name != "width" && name != "height" && name != "viewBox" && name != "preserveAspectRatio")
                return;
            // The span runs from the name's first letter past the closing quote: in `<svg
            // width="10">` it is 5 to 15, the end excluded.
            drop.push_back(
                {size_t(name.data() - t.data()), size_t(value.data() - t.data()) + value.size() + 1});
            if (name != "viewBox") return;
            std::string v(value);
            std::replace(v.begin(), v.end(), ',', ' ');
            const char* c = v.c_str();
            int got = 0;
            for (; got < 4; ++got) {
                char* end = nullptr;
                vb[got] = std::strtof(c, &end);
                if (end == c) break;
                c = end;
            }
            haveVb = got == 4 && vb[2] > 0 && vb[3] > 0;
        },
        &rootAt);
    float w = 0, h = 0;
    if (!found || !svgIntrinsicSize(t, w, h)) return false;
    // Without a usable view box, one user unit is one pixel and the origin is the top left.
    if (!haveVb) {
        vb[0] = vb[1] = 0;
        vb[2] = w;
        vb[3] = h;
    }
    // With a 400 by 200 picture and view box "0 0 200 100", the right half starts at x 100 and is
    // 100 units wide; kx is 2, so its width is written as 200.
    float x = vb[0] + part.x0 * vb[2], y = vb[1] + part.y0 * vb[3];
    float pw = (part.x1 - part.x0) * vb[2], ph = (part.y1 - part.y0) * vb[3];
    // Refuses empty, reversed and NaN parts.
    if (!(pw > 0 && ph > 0)) return false;
    // The part's size in the picture's own pixels keeps the scale the rasteriser picks.
    float kx = w / vb[2], ky = h / vb[3];
    // To a ten-thousandth, by hand: the C library's number formatting follows the locale, and not
    // every standard library formats floats with to_chars yet.
    auto num = [](float v) {
        // The sign is kept apart because -0.5 has a whole part of 0, which would lose it. The
        // fraction is padded to four digits: 0.05 becomes 500, then "0.0500".
        long long n = std::llround(double(v) * 10000);
        std::string sign = n < 0 ? "-" : "";
        n = std::llabs(n);
        std::string frac = std::to_string(n % 10000);
        return sign + std::to_string(n / 10000) + "." + std::string(4 - frac.size(), '0') + frac;
    };
    out.clear();
    out.reserve(t.size() + 96);
    out.append(t.substr(0, rootAt));
    // With "none" the part fills its size on both axes, so rounding in the numbers cannot leave
    // empty bars.
    out += " width=\"" + num(pw * kx) + "\" height=\"" + num(ph * ky) + "\" viewBox=\"" + num(x) + " " +
           num(y) + " " + num(pw) + " " + num(ph) + "\" preserveAspectRatio=\"none\"";
    size_t at = rootAt;
    // The copy below only moves forward through the text, so the spans must be in ascending order.
    // Dropping them keeps the root from holding an attribute twice, which XML forbids.
    std::sort(drop.begin(), drop.end());
    for (auto [from, to] : drop) {
        out.append(t.substr(at, from - at));
        at = to;
    }
    out.append(t.substr(at));
    return true;
}

SDL_Surface* rasteriseSvg(std::string_view text, int pw, int ph, const RasterPart& part) {
    std::string cut;
    if (!part.whole()) {
        if (!svgPart(text, part, cut)) {
            SDL_SetError("the picture's size cannot be read");
            return nullptr;
        }
        // `text` now views `cut`, which must therefore live until the rasteriser is done.
        text = cut;
    }
    if (text.size() > size_t(INT_MAX)) return nullptr;
    // The stream reads the bytes in place, so the text must outlast it. The length is an int,
    // hence the check above.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* img = IMG_LoadSizedSVG_RW(rw, pw, ph);
    SDL_RWclose(rw);
    return img;
}

// Pixels held in memory win over the file. The size asked for matters only to SVG files; the other
// two kinds come back at their own size, so callers must read the surface's width and height.
SDL_Surface* rasteriseSprite(const Sprite& s, int pw, int ph, std::string* error) {
    SDL_Surface* img = nullptr;
    if (s.pixels) {
        // Decoded in memory (SpriteDecode.h): the caller frees what it gets, so it gets a copy.
        img = SDL_DuplicateSurface(static_cast<SDL_Surface*>(s.pixels.get()));
    } else if (isVectorSprite(s)) {
        SDL_RWops* rw = SDL_RWFromFile(s.file.c_str(), "rb");
        if (rw) {
            img = IMG_LoadSizedSVG_RW(rw, pw, ph);
            // The sized SVG loader does not close the stream it is given, so it is closed here
            // whether or not loading worked.
            SDL_RWclose(rw);
        }
    } else {
        img = IMG_Load(s.file.c_str());
    }
    if (!img) {
        if (error) *error = s.file + ": cannot load the image (" + SDL_GetError() + ")";
        return nullptr;
    }
    return img;
}

} // namespace sb
