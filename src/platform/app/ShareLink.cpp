/*
 * Turns a text into a link and back: writing deflates it, encodes the bytes as base64url and puts
 * them behind a '#' and the key, and reading undoes this in reverse. The reader checks the key,
 * then the length of the data, then decodes, then inflates under a size limit, and stops at the
 * first step that fails. Nothing is kept between calls; the alphabet and its inverse table are
 * constants.
 */
#include "platform/app/ShareLink.h"

#include <zlib.h>

#include <array>

namespace sb {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Inverts kAlphabet: 'A' gives 0, '_' gives 63 and a byte outside the alphabet gives -1, hence the
// signed entries. Indexing goes through unsigned char because a plain char may be negative.
constexpr std::array<int8_t, 256> decodeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t)
        v = -1;
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = int8_t(i);
    return t;
}
constexpr auto kDecode = decodeTable();

} // namespace

std::string base64UrlEncode(std::string_view bytes) {
    std::string out;
    // Exact length without padding: 1 byte takes 2 characters, 2 take 3 and 3 take 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v =
            uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The last one or two bytes sit at the top of the 24 bits with zeros below: a single byte
        // 77 gives 19 and 16, so "TQ".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        if (rest == 2) out += kAlphabet[v >> 6 & 63];
    }
    return out;
}

std::optional<std::string> base64UrlDecode(std::string_view text) {
    // One character left over carries fewer than 8 bits: no encoder makes that.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int8_t v = kDecode[static_cast<unsigned char>(c)];
        if (v < 0) return std::nullopt;
        // At most 12 bits are waiting at a time, so the mask drops only bits already written. For
        // "TQ" this reaches 19 * 64 + 16 = 1232; shifted right by 4 it is 77 again, and the 4
        // spare bits are ignored.
        acc = (acc << 6 | uint32_t(v)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char(acc >> bits & 0xFF);
        }
    }
    return out;
}

std::string deflateRaw(std::string_view bytes) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound gives the worst case for this input, so one Z_FINISH call has room to end the
    // stream. An empty result means failure, since even empty text deflates to some bytes.
    std::string out(deflateBound(&z, uLong(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    int r = deflate(&z, Z_FINISH);
    out.resize(r == Z_STREAM_END ? z.total_out : 0);
    deflateEnd(&z);
    return out;
}

std::optional<std::string> inflateRaw(std::string_view bytes, size_t limit, std::string& error) {
    z_stream z{};
    // The negative window size selects raw data without header or checksum and has to match the
    // one in deflateRaw.
    if (inflateInit2(&z, -15) != Z_OK) {
        error = "cannot start inflating";
        return std::nullopt;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    std::string out;
    std::array<char, 16 * 1024> chunk;
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = uInt(chunk.size());
        r = inflate(&z, Z_NO_FLUSH);
        size_t made = chunk.size() - z.avail_out;
        // Tested before appending, so `out` never passes the limit and at most one 16 KB chunk is
        // inflated beyond it.
        if (out.size() + made > limit) {
            inflateEnd(&z);
            error = "it unpacks to more than " + std::to_string(limit / 1024) + " KB";
            return std::nullopt;
        }
        out.append(chunk.data(), made);
        // No progress with input left means the data stops short of its end.
        if (r == Z_BUF_ERROR || (r == Z_OK && made == 0 && z.avail_in == 0)) break;
    }
    // The stream must end exactly where the input ends. Empty input fails here too, as inflate
    // makes no progress on it.
    bool whole = r == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) {
        error = "its data is damaged or cut short";
        return std::nullopt;
    }
    return out;
}

std::string makeShareLink(std::string_view base, std::string_view text) {
    std::string_view page = base.substr(0, base.find('#'));
    std::string link(page);
    link += '#';
    link += kShareLinkKey;
    link += base64UrlEncode(deflateRaw(text));
    return link;
}

namespace {

std::string_view fragmentOf(std::string_view url) {
    size_t hash = url.find('#');
    return hash == std::string_view::npos ? std::string_view{} : url.substr(hash + 1);
}

} // namespace

bool isShareLink(std::string_view url) {
    return fragmentOf(url).substr(0, kShareLinkKey.size()) == kShareLinkKey;
}

std::optional<std::string> readShareLink(std::string_view url, std::string& error) {
    if (!isShareLink(url)) {
        error = "the link holds no sandbox";
        return std::nullopt;
    }
    // The check above guarantees the key is there; on a shorter fragment this substr would throw.
    std::string_view data = fragmentOf(url).substr(kShareLinkKey.size());
    if (data.size() > kShareLinkMaxFragment) {
        error = "the link is too long (" + std::to_string(data.size()) + " characters, at most " +
                std::to_string(kShareLinkMaxFragment) + ")";
        return std::nullopt;
    }
    std::optional<std::string> packed = base64UrlDecode(data);
    if (!packed) {
        error = "the link is damaged (not base64url)";
        return std::nullopt;
    }
    std::string why;
    std::optional<std::string> text = inflateRaw(*packed, kShareLinkMaxText, why);
    if (!text) {
        error = "the link is damaged (" + why + ")";
        return std::nullopt;
    }
    return text;
}

} // namespace sb
