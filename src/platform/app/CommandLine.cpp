/*
 * Turns argv into a CommandLine in one pass, checking each value as it is read and stopping at the
 * first bad one with a message for the terminal. parseCommandLine splits off an inline "=value",
 * then sorts the option into one of three groups: flags, options that store text, and options
 * whose value needs a parse of its own. The small helpers judge one kind of value each and report
 * only true or false; the wording of the error stays with the parser. The one check that concerns
 * two options together waits until the loop is over.
 */
#include "platform/app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/engine/CharConv.h"

namespace sb {

namespace {
/// Whether two names given on the command line are one file: the same path once made absolute and
/// normal, or (both existing) the same file through a link.
bool sameFile(const std::string& a, const std::string& b) {
    // weakly_canonical accepts a path whose last parts do not exist, which matters because the
    // file to record into may not be there yet. "a.txt" and "./a.txt" come out equal this way.
    std::error_code ec;
    const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a), ec);
    // When a path cannot be resolved, the names are compared as typed.
    if (ec) return a == b;
    const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b), ec);
    if (ec) return a == b;
    if (ca == cb) return true;
    // Catches hard links, whose canonical paths differ. An error, such as neither file existing,
    // counts as two different files.
    return std::filesystem::equivalent(a, b, ec) && !ec;
}
} // namespace

std::string stickboxUsage() {
    // The limits and choices quoted here are plain text. The --dpi range, the .png rule and the
    // platform names are enforced by the parser and its helpers below, so a change there must be
    // made here too.
    return "Usage: stickbox [OPTION]...\n"
           "Stickbox, a 2D physics sandbox. Without options it opens a window on the menu scene.\n"
           "\n"
           "  --headless          no window and no sound device: fixed 1/60 s frames, run as fast as "
           "possible\n"
           "  --scene N           start in scene N of assets/scenes/index.json (default 0, the menu; 1 is "
           "play)\n"
           "  --frames N          end the run after N frames, windowed too (headless default: until the\n"
           "                      --input script is played out, or 60 frames without one)\n"
           "  --seed N            seed of the random source (default: 0 headless, the clock in a window)\n"
           "  --input FILE        replay the scripted input in FILE (the format is in the README)\n"
           "  --record FILE       write this session's input to FILE in the --input format\n"
           "  --dump-state FILE   write the state at the end of the run to FILE as JSON\n"
           "  --screenshot FILE   write the last frame to FILE as PNG (the name must end in .png)\n"
           "  --window WxH        window size in screen points (headless: the frame's size in pixels);\n"
           "                      default: the last window, or one fitted to the display\n"
           "  --dpi N             screen density in pixels per inch for this run (40 to 1200; default:\n"
           "                      what the display says, else 96)\n"
           "  --settings PATH     stored settings database (default: $STICKBOX_SETTINGS, else the save "
           "folder)\n"
           "  --assets DIR        assets folder (default: assets/ beside the program, ../assets or\n"
           "                      ../share/stickbox/assets)\n"
           "  --set KEY=VALUE     override a key of assets/config/game.json for this run (repeatable)\n"
           "  --check-assets      load every scene and prefab, print every problem; exit 1 if there is one\n"
           "  --mute              start with the sound muted\n"
           "  --platform NAME     pretend to run on android, ios or linux (try the phone-only paths)\n"
           "  --realtime          pace headless frames to real time (game time stays 1/60 s a frame),\n"
           "                      so downloads from a local test server can answer during the run\n"
           "  --log-level LEVEL   show log lines from debug, info (default), warning or error up\n"
           "  --simulate-ads      show our own simulated ads (and pretend to run on android unless\n"
           "                      --platform says otherwise)\n"
           "  --clip-dir DIR      write kill-cam clips into DIR (default: the pictures folder)\n"
           "  --open-link URL     start with the offer to load the sandbox a shared link holds\n"
           "  --frame-times FILE  write each frame's time (whole, physics, drawing; ms) to FILE as JSON\n"
           "                      at the end (a headless run then draws every frame, as a window does)\n"
           "  --help              show this help and exit\n"
           "\n"
           "Exit status: 0 on success, 1 when a scene, the config, the input script or an output file\n"
           "fails, 2 for bad options.\n";
}

namespace {

// The whole string has to be the number: for "12x" the conversion stops at the x, short of the
// end, and the result is false. An empty string fails as well.
template <class T> bool parseNumber(const std::string& s, T& out) {
    auto r = fromChars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// What --platform may pretend to be.
bool isPlatformName(const std::string& p) {
    return p == "android" || p == "ios" || p == "linux";
}

// The names --log-level takes, lowest first.
bool parseLogLevel(const std::string& name, LogLevel& out) {
    // Compares with the names the logger itself prints, so the two spellings cannot drift apart.
    // `out` stays as it was when no name matches.
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (name == logLevelName(l)) {
            out = l;
            return true;
        }
    return false;
}

bool parseWindowSize(const std::string& v, AppWindow& out) {
    // Splits at the first x of either case: "1280x720" gives 1280 and 720. In "1280x720x2" the
    // second part is "720x2", which parseNumber refuses.
    size_t x = v.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w, h;
    if (!parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h)) return false;
    if (w < 160 || h < 160 || w > 16384 || h > 16384) return false;
    // Written only after both numbers passed, so a refused size leaves the old one in place.
    out = {w, h};
    return true;
}

bool hasPngExtension(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    // Lower-cased first, so "shot.PNG" passes. The unsigned char parameter is needed because
    // std::tolower is undefined for negative values, which a plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png";
}

/// Reads the options; on a bad one returns false with a message that names it.
} // namespace

// On false, `cl` may already hold the options read before the bad one, so the caller should use it
// only after true. An option given twice keeps its last value, except --set, which collects them.
bool parseCommandLine(int argc, char** argv, CommandLine& cl, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;
        // Only arguments with two dashes are split, and at the first '=': "--set=a=b" becomes
        // "--set" with the value "a=b". "-h=1" stays whole and ends as an unknown option.
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        bool* flag = arg == "--help" || arg == "-h" ? &cl.help
                     : arg == "--headless"          ? &cl.headless
                     : arg == "--check-assets"      ? &cl.checkAssets
                     : arg == "--mute"              ? &cl.mute
                     : arg == "--simulate-ads"      ? &cl.simulateAds
                     : arg == "--realtime"          ? &cl.realtime
                                                    : nullptr;
        if (flag) {
            // "--mute=0" is refused rather than read as a plain --mute, which would do the
            // opposite of what it says.
            if (inlineValue) {
                error = arg + " takes no value";
                return false;
            }
            *flag = true;
            continue;
        }
        // Points at the field to fill. The checks further down compare this pointer to tell which
        // option they are looking at.
        std::string* text = arg == "--input"         ? &cl.input
                            : arg == "--record"      ? &cl.record
                            : arg == "--dump-state"  ? &cl.dumpState
                            : arg == "--screenshot"  ? &cl.screenshot
                            : arg == "--settings"    ? &cl.settings
                            : arg == "--assets"      ? &cl.assets
                            : arg == "--platform"    ? &cl.platform
                            : arg == "--window"      ? &cl.windowSize
                            : arg == "--clip-dir"    ? &cl.clipDir
                            : arg == "--open-link"   ? &cl.openLink
                            : arg == "--frame-times" ? &cl.frameTimes
                                                     : nullptr;
        bool numeric = arg == "--scene" || arg == "--frames" || arg == "--seed" || arg == "--dpi";
        // Unknown options are turned away before a value is looked for; otherwise a misspelt last
        // option would be reported as needing a value.
        if (!text && !numeric && arg != "--set" && arg != "--log-level") {
            error = arg.rfind("-", 0) == 0 ? "unknown option " + arg : "unexpected argument \"" + arg + "\"";
            return false;
        }
        std::string value;
        if (inlineValue) {
            // A following argument that starts with "--" is taken for the next option, so "--input
            // --mute" reports that --input needs a value; "--input=--mute" still passes such a
            // name. A single dash is let through, so "--frames -5" reaches the number check and
            // gets its clearer message.
            value = *inlineValue;
        } else if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) {
            value = argv[++i];
        } else {
            error = arg + " needs a value";
            return false;
        }
        if (text) {
            // An empty text field stands for an option that was not given, so "--input=" must not
            // pass as if it were.
            if (value.empty()) {
                error = arg + " needs a non-empty value";
                return false;
            }
            *text = value;
            if (text == &cl.platform && !isPlatformName(value)) {
                error = "--platform expects android, ios or linux, got \"" + value + "\"";
                return false;
            }
            // `windowSize` keeps the text as typed, `window` gets the two numbers.
            if (text == &cl.windowSize && !parseWindowSize(value, cl.window)) {
                error = "--window expects WIDTHxHEIGHT, each 160 to 16384 (such as 1280x720), got \"" +
                        value + "\"";
                return false;
            }
            if (text == &cl.screenshot && !hasPngExtension(value)) {
                error = "--screenshot writes PNG only: the name must end in .png, got \"" + value + "\"";
                return false;
            }
        } else if (arg == "--log-level") {
            if (!parseLogLevel(value, cl.logLevel)) {
                error = "--log-level expects debug, info, warning or error, got \"" + value + "\"";
                return false;
            }
        } else if (arg == "--set") {
            // The search for '=' comes first, so front() is not reached with an empty value. "a="
            // passes with nothing after the sign; "=b" has no key and fails.
            if (value.find('=') == std::string::npos || value.front() == '=') {
                error = "--set expects KEY=VALUE, got \"" + value + "\"";
                return false;
            }
            cl.sets.push_back(value);
        } else if (arg == "--seed") {
            uint64_t s;
            if (!parseNumber(value, s)) {
                error = "--seed expects a whole number 0 or more, got \"" + value + "\"";
                return false;
            }
            // Being optional, the field tells an explicit seed of 0 from no seed at all.
            cl.seed = s;
        } else if (arg == "--dpi") {
            float d;
            // Written as a negated range so that NaN, for which every comparison is false, is
            // refused too.
            if (!parseNumber(value, d) || !(d >= 40 && d <= 1200)) {
                error = "--dpi expects pixels per inch from 40 to 1200 (such as 320), got \"" + value + "\"";
                return false;
            }
            cl.dpi = d;
        } else {
            int n;
            // Shared by --scene and --frames. Negative numbers are refused, which keeps the -1
            // that `frames` starts with free to mean that none was given.
            if (!parseNumber(value, n) || n < 0) {
                error = arg + " expects a whole number 0 or more, got \"" + value + "\"";
                return false;
            }
            (arg == "--scene" ? cl.scene : cl.frames) = n;
        }
    }
    // Checked after the loop because the two options may come in either order.
    if (!cl.input.empty() && !cl.record.empty() && sameFile(cl.input, cl.record)) {
        error = "--record and --input name the same file (\"" + cl.record +
                "\"): the recording would replace the script it plays";
        return false;
    }
    return true;
}

/// The engine's log lines, in the format they have on stderr, to the stream the run reports to.

} // namespace sb
