/*
 * Turns script text into a list of timed input events, and converts keys and numbers to and from
 * the spelling scripts use. load() reads a file and hands its text to parse(), which cuts it into
 * lines, strips comments and passes each line on to parseLine(). That reads the time and the verb,
 * then leaves places to parsePosition(). The helpers eat words from the front of a shared view, so
 * the order of calls is the order of fields on the line. A failure travels up as false with an
 * error text, to which parse() adds the file and line.
 */
#include "platform/input/InputScript.h"

#include <SDL.h>

#include "platform/engine/CharConv.h"
#include "platform/engine/ContentFile.h"
#include "platform/engine/WorldScale.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace sb {

namespace {

// The table serves both directions: parseLine() goes from name to kind, inputEventVerb() from kind
// to name. A new kind needs an entry here and a case in parseLine()'s switch, or its lines are
// refused.
struct Verb {
    const char* name;
    InputEventKind kind;
};
constexpr Verb kVerbs[] = {
    {"pointer-down", InputEventKind::PointerDown},
    {"pointer-move", InputEventKind::PointerMove},
    {"pointer-up", InputEventKind::PointerUp},
    {"touch-begin", InputEventKind::TouchBegin},
    {"touch-move", InputEventKind::TouchMove},
    {"touch-end", InputEventKind::TouchEnd},
    {"touch-cancel", InputEventKind::TouchCancel},
    {"key", InputEventKind::Key},
    {"click", InputEventKind::Click},
    {"wheel", InputEventKind::Wheel},
};

// Counting '\r' as space lets trim() drop the end of a line written with "\r\n".
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

/// Splits off the first whitespace-separated word.
std::string_view nextWord(std::string_view& s) {
    s = trim(s);
    size_t end = 0;
    while (end < s.size() && !isSpace(s[end]))
        ++end;
    std::string_view w = s.substr(0, end);
    // The remainder is trimmed too, so callers can take an empty `s` to mean that no word is left.
    // At the end of the text the returned word is empty, which the number parsers refuse.
    s = trim(s.substr(end));
    return w;
}

// The whole word must be used up: "12px" stops at 'p' and fails, and so does "1.5" when T is an
// integer. A leading '+' is dropped first, so "+3" reads as 3.
template <class T> bool parseNumber(std::string_view w, T& out) {
    if (w.empty()) return false;
    if (w.front() == '+') w.remove_prefix(1);
    auto r = fromChars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// Far beyond any screen, yet small enough that the camera's arithmetic stays finite.
constexpr float kMaxScreenCoordinate = 100000;

// The bound of 3e38 lies just under float's largest value (about 3.4e38), so the cast stays
// finite. `out` is written only on success.
bool parseFloat(std::string_view w, float& out) {
    double d;
    // Checked as double: a value beyond float's range would not survive the cast.
    if (!parseNumber(w, d) || !std::isfinite(d) || std::fabs(d) > 3e38) return false;
    out = float(d);
    return true;
}

/// "X Y", "world X Y" or "@PATH" (the path runs to the end of the line, spaces included).
bool parsePosition(std::string_view rest, ScriptPosition& at, std::string& error) {
    rest = trim(rest);
    // Tested before any word is split off, because an object's path may contain spaces and has to
    // stay in one piece.
    if (!rest.empty() && rest.front() == '@') {
        at.kind = ScriptPosition::Kind::Object;
        at.path = std::string(trim(rest.substr(1)));
        if (at.path.empty()) {
            error = "expected an object path after '@'";
            return false;
        }
        return true;
    }
    std::string_view w = nextWord(rest);
    at.kind = ScriptPosition::Kind::Screen;
    if (w == "world") {
        at.kind = ScriptPosition::Kind::World;
        w = nextWord(rest);
    }
    std::string_view wy = nextWord(rest);
    // A missing coordinate arrives as an empty word and fails here, so "640" alone gets this
    // message.
    if (!parseFloat(w, at.value.x) || !parseFloat(wy, at.value.y)) {
        error = "expected a position: X Y (screen pixels), world X Y, or @PATH";
        return false;
    }
    // A target far outside the world would fling a dragged body to infinity.
    bool world = at.kind == ScriptPosition::Kind::World;
    float limit = world ? float(kWorldExtent) : kMaxScreenCoordinate;
    // The limits are inclusive and depend on the kind: "world 10000 0" passes and "world 10001 0"
    // does not, while "10001 0" is accepted as screen pixels.
    if (!(std::fabs(at.value.x) <= limit && std::fabs(at.value.y) <= limit)) {
        error = std::string(world ? "world positions" : "screen positions") + " must lie within -" +
                formatFloat(limit) + " to " + formatFloat(limit) + ", got " + std::string(w) + " " +
                std::string(wy);
        return false;
    }
    // What is left after two coordinates is an extra word: "640 360 7" is refused with "7" in the
    // message.
    if (!rest.empty()) {
        error = "unexpected \"" + std::string(rest) + "\" after the position";
        return false;
    }
    return true;
}

bool parseLine(std::string_view text, ScriptEvent& ev, std::string& error) {
    std::string_view rest = text;
    std::string_view timeWord = nextWord(rest);
    // NaN compares false with both 0 and the maximum below, so only isfinite() keeps it out.
    if (!parseNumber(timeWord, ev.time) || !std::isfinite(ev.time) || ev.time < 0) {
        error = "expected a time in seconds (0 or more) at the start, got \"" + std::string(timeWord) + "\"";
        return false;
    }
    // Exactly 86400 is still accepted. The check comes before the verb is read, so a line wrong in
    // both reports its time.
    if (ev.time > kMaxScriptSeconds) {
        error = "time " + std::string(timeWord) + " s is beyond a day (" +
                std::to_string(int(kMaxScriptSeconds)) + " s); scripts cover one run";
        return false;
    }
    std::string_view verb = nextWord(rest);
    const Verb* found = nullptr;
    // The comparison is exact, so "Click" is an unknown event; only the "Ctrl+" prefix of a key
    // ignores case.
    for (const Verb& v : kVerbs)
        if (verb == v.name) found = &v;
    if (!found) {
        std::string names;
        for (const Verb& v : kVerbs)
            names += std::string(names.empty() ? "" : ", ") + v.name;
        error = verb.empty() ? "expected an event after the time (" + names + ")"
                             : "unknown event \"" + std::string(verb) + "\" (expected " + names + ")";
        return false;
    }
    ev.kind = found->kind;
    switch (ev.kind) {
    case InputEventKind::PointerDown:
    case InputEventKind::PointerMove:
    case InputEventKind::PointerUp:
        return parsePosition(rest, ev.at, error);
    case InputEventKind::TouchBegin:
    case InputEventKind::TouchMove:
    case InputEventKind::TouchEnd:
    case InputEventKind::TouchCancel: {
        std::string_view id = nextWord(rest);
        // The id is parsed as an integer, so "1.5" is refused rather than rounded to a finger that
        // another line may be using.
        if (!parseNumber(id, ev.touchId)) {
            error = "expected a touch id (an integer) after " + std::string(found->name);
            return false;
        }
        return parsePosition(rest, ev.at, error);
    }
    case InputEventKind::Wheel: {
        std::string_view notches = nextWord(rest);
        // A wheel turns a few notches a frame; more is a typo that would zoom in one jump.
        if (!parseFloat(notches, ev.wheel) || std::fabs(ev.wheel) > 100) {
            error = "expected the notches turned (a number from -100 to 100) after wheel";
            return false;
        }
        return parsePosition(rest, ev.at, error);
    }
    case InputEventKind::Click:
        // The general grammar runs first, so a malformed position gets its own message. "click 640
        // 360" parses as a screen position and is then turned down by the kind check.
        if (!parsePosition(rest, ev.at, error)) return false;
        if (ev.at.kind != ScriptPosition::Kind::Object) {
            error = "click needs a button: click @PATH";
            return false;
        }
        return true;
    case InputEventKind::Key: {
        // Takes the rest of the line, not one word, since SDL key names such as "Left Shift"
        // contain spaces.
        ev.keyName = std::string(trim(rest));
        auto code = keyChordFromName(ev.keyName);
        if (ev.keyName.empty() || !code) {
            error = ev.keyName.empty()
                        ? "expected a key name after key"
                        : "unknown key name \"" + ev.keyName + "\" (SDL key names: F11, Space, A...; Ctrl+Z)";
            return false;
        }
        ev.keycode = code->keycode;
        ev.ctrl = code->ctrl;
        return true;
    }
    }
    // Each verb in the table returns from its case above; this refuses a kind that has no case.
    return false;
}

} // namespace

// The result points at a string literal, so callers may keep it. A kind without an entry in the
// table gives "?".
const char* inputEventVerb(InputEventKind kind) {
    for (const Verb& v : kVerbs)
        if (v.kind == kind) return v.name;
    return "?";
}

InputScript InputScript::parse(std::string_view text, const std::string& file,
                               std::vector<std::string>& errors) {
    InputScript script;
    script.file = file;
    const std::string name = file.empty() ? std::string("script") : file;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // file.
        ++lineNo;
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        // For a last line without a newline, `nl` is the text's size, so this steps past the end
        // and stops the loop. A final newline adds no empty line.
        pos = nl + 1;
        // '#' starts a comment at the start of a line or after a space, so names may contain one.
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || isSpace(line[i - 1]))) {
                line = line.substr(0, i);
                break;
            }
        line = trim(line);
        if (line.empty()) continue;
        ScriptEvent ev;
        ev.line = lineNo;
        std::string error;
        if (parseLine(line, ev, error)) {
            // The comparison is with the last accepted line, not the latest time so far: for 1, 3,
            // 2, 2.5 only the 2 is warned about. The event is kept in its place, as nothing here
            // sorts.
            if (!script.events.empty() && ev.time < script.events.back().time)
                script.warnings.push_back(name + ":" + std::to_string(lineNo) + ": time " +
                                          formatFloat(float(ev.time)) + " comes before the line above it (" +
                                          formatFloat(float(script.events.back().time)) +
                                          "); lines apply in file order, so it applies right after that one");
            script.events.push_back(std::move(ev));
        } else {
            // Parsing goes on after a bad line, so one pass reports the mistakes of the whole
            // script.
            errors.push_back(name + ":" + std::to_string(lineNo) + ": " + error);
        }
    }
    return script;
}

// Looks at all events because the last one need not be the latest: times 1, 3, 2 give 3.
double InputScript::lastTime() const {
    double t = 0;
    for (const ScriptEvent& e : events)
        t = std::max(t, e.time);
    return t;
}

InputScript InputScript::load(const std::string& file, std::vector<std::string>& errors) {
    std::string text, error;
    if (!readContentFile(file, kMaxInputScriptBytes, text, error)) {
        errors.push_back(file + ": cannot use it as the input script: " + error);
        // Carries the file name but no events, just as a script with nothing but comments would,
        // so callers have to look at `errors` to tell the two apart.
        return InputScript{file, {}, {}};
    }
    return parse(text, file, errors);
}

std::optional<int> keycodeFromName(std::string_view name) {
    // SDL needs a null-terminated string, which a string_view does not promise; hence the copy.
    std::string n(name);
    SDL_Keycode k = SDL_GetKeyFromName(n.c_str());
    if (k == SDLK_UNKNOWN) return std::nullopt;
    return int(k);
}

std::string keyNameOf(int keycode) {
    // Copied into a string at once, because SDL may reuse the buffer behind this name on its next
    // call.
    return SDL_GetKeyName(SDL_Keycode(keycode));
}

std::optional<KeyChord> keyChordFromName(std::string_view name) {
    KeyChord k;
    constexpr std::string_view prefix = "ctrl+";
    // Strictly longer, so that a key name remains after the prefix: "ctrl+z" gives ctrl and "z",
    // while "Ctrl+" alone is looked up whole as a key name.
    if (name.size() > prefix.size()) {
        bool same = true;
        for (size_t i = 0; i < prefix.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(name[i])) == prefix[i];
        if (same) {
            k.ctrl = true;
            name.remove_prefix(prefix.size());
        }
    }
    auto code = keycodeFromName(name);
    if (!code) return std::nullopt;
    k.keycode = *code;
    return k;
}

std::string keyChordName(int keycode, bool ctrl) {
    return (ctrl ? "Ctrl+" : "") + keyNameOf(keycode);
}

std::string formatFloat(float v) {
    char buf[32];
    auto r = toChars(buf, buf + sizeof buf, v);
    // The end comes from r.ptr, since no terminating null is relied on. The shortest form of a
    // float takes about 15 characters at most, well within the 32.
    return std::string(buf, r.ptr);
}

} // namespace sb
