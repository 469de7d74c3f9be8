#pragma once
// Where shared things leave the game: a clip file into the player's pictures (or the browser's
// share sheet), a link onto the clipboard.
#include <string>
#include <string_view>

namespace sb {

/// The folder a clip goes to, made when missing: `clipDir` when given (--clip-dir), else the
/// user's pictures folder (XDG_PICTURES_DIR, as user-dirs.dirs names it, else ~/Pictures). "" with
/// `error` when none can be made.
std::string clipFolder(const std::string& clipDir, std::string& error);

/// Puts `text` on the system clipboard (SDL's; the page's clipboard API in the browser). False
/// where there is none: headless, or no video subsystem.
bool copyToClipboard(const std::string& text, bool headless);

/// Browser only: hands `bytes` to the share sheet as the file `name`, or downloads it where the
/// browser has no share sheet for files. False outside the browser.
bool shareFileInBrowser(std::string_view bytes, const std::string& name, const std::string& mime);

/// The game runs in a browser page (not the web build's test programs under node, which write files
/// as the desktop does).
bool inBrowser();

/// The page's own address without its fragment in the browser; "" elsewhere.
std::string pageAddress();
/// The fragment the page was opened with ("" when none, and outside the browser), '#' included.
std::string pageFragment();

} // namespace sb
