#pragma once
// A sandbox as a link a player can paste into a message: the web build's address with the sandbox
// in its fragment, "<base>#sandbox=<base64url of the raw-deflated save text>". The fragment never
// reaches a server, so a shared sandbox stays between the two players.
//
// A link is outside input. Reading one bounds every size before the work that size would cost:
// the fragment's length before decoding, the deflated bytes before inflating, and the inflated
// text while inflating (a small link that inflates to gigabytes is refused at the limit). What it
// yields is only text: the caller checks it as it checks a save file.
#include <optional>
#include <string>
#include <string_view>

namespace sb {

/// Longest link we make: messaging apps cut longer ones.
inline constexpr size_t kShareLinkMaxLength = 8 * 1024;
/// Longest fragment we read (a little over what we make, so a link from a slightly larger
/// sandbox of a later build still opens).
inline constexpr size_t kShareLinkMaxFragment = 16 * 1024;
/// Most bytes a link's text may inflate to: far above 50 items (about 20 KB), far below harm.
inline constexpr size_t kShareLinkMaxText = 1u << 20;

/// The fragment key that marks a shared sandbox.
inline constexpr std::string_view kShareLinkKey = "sandbox=";

/// base64url without padding (RFC 4648, section 5).
std::string base64UrlEncode(std::string_view bytes);
/// nullopt for any character outside the alphabet, padding included, or an impossible length.
std::optional<std::string> base64UrlDecode(std::string_view text);

/// Raw deflate (no zlib header) at the best compression.
std::string deflateRaw(std::string_view bytes);
/// Inflates raw deflate data, at most `limit` bytes out. nullopt with `error` on damaged data,
/// trailing bytes or more than `limit` bytes.
std::optional<std::string> inflateRaw(std::string_view bytes, size_t limit, std::string& error);

/// "<base>#sandbox=..." for `text`. `base` loses any fragment it had.
std::string makeShareLink(std::string_view base, std::string_view text);
/// Whether `url` carries a shared sandbox at all (its fragment starts with the key).
bool isShareLink(std::string_view url);
/// The text a link carries. nullopt with `error` (one line, for the player) when it carries none,
/// is too long, is not base64url, or does not inflate within kShareLinkMaxText.
std::optional<std::string> readShareLink(std::string_view url, std::string& error);

} // namespace sb
