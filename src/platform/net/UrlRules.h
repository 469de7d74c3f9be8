#pragma once
// Which URLs the game may fetch or open. Links and picture URLs come from a downloaded document,
// so they are outside input: the rules are checked on the parsed URL (scheme and host as curl
// itself reads them), never by prefix alone, so "http://127.0.0.1@elsewhere" is not loopback.
#include <string>
#include <string_view>

namespace sb {

/// Why `url` may not be downloaded, or "" when it may: an https:// URL with a host, or, when
/// `allowLoopbackHttp` (a test switch), a plain http:// URL whose host is 127.0.0.1 or localhost.
/// Empty text, other schemes (file:, javascript:, ftp:), relative paths, spaces and control
/// characters are refused. Any thread.
std::string fetchRefusal(std::string_view url, bool allowLoopbackHttp);

/// Why `url` may not be opened in the browser, or "" when it may: https:// with a host only.
std::string openRefusal(std::string_view url);

/// True for a URL whose scheme is http and host is 127.0.0.1 or localhost.
bool isLoopbackHttp(std::string_view url);

} // namespace sb
