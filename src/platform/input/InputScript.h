#pragma once
// Scripted input: the text format that --input replays and --record writes.
//
//   # a comment; '#' at the start of a line or after a space starts one
//   0.50 pointer-down 640 360            screen pixels, origin top left
//   0.55 pointer-move world 0.5 -1.2     a world position, through the main camera
//   0.60 pointer-up @Stick(Clone)/telo1  the screen position of an object (see findByPath)
//   2.00 click @Toolbar/ZoomIn           a UI click: down on the button's centre, up a frame later
//   3.00 touch-begin 1 640 360           touch-begin/-move/-end/-cancel ID POSITION
//   4.00 key F11                         an SDL key name
//   4.50 key Ctrl+Z                      the same with Ctrl held
//   5.00 wheel 1 640 360                 the mouse wheel turned NOTCHES (+ away: zoom in) at POSITION
//
// Two fingers are two touch ids: a pinch is two touch-begins, touch-moves of both that draw apart or
// together, and two touch-ends. Moves of one frame apply together, so a recorded pinch replays as it
// was played.
//
// The time is seconds from the start of the scene the script starts in. Lines apply in file order,
// each on the first frame whose time reaches it (within 0.1 ms, so that the rounded times of a
// recording land on the frame they were taken in). A scene change does not restart the clock: a
// script that clicks "Play" at 1.0 and taps the figure at 2.5 taps 1.5 s into the play scene (a
// clock per scene would fire the play scene's early lines in the menu, before the change). A line
// whose @PATH has no active match when it is due, or that moves or lifts a touch that is not down,
// ends the run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace sb {

enum class InputEventKind {
    PointerDown,
    PointerMove,
    PointerUp,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    Key,
    Click,
    Wheel
};

/// The script verb of an event kind ("pointer-down").
const char* inputEventVerb(InputEventKind kind);

/// Where a scripted pointer or touch event happens.
struct ScriptPosition {
    enum class Kind { Screen, World, Object };
    Kind kind = Kind::Screen;
    Vec2 value;       ///< screen pixels (Screen) or world units (World)
    std::string path; ///< the @PATH without the '@' (Object)
};

/// One line of a script.
struct ScriptEvent {
    double time = 0; ///< seconds from the start of the scene
    int line = 0;    ///< 1-based line in the file, for messages
    InputEventKind kind = InputEventKind::PointerMove;
    ScriptPosition at;     ///< pointer, touch and click events
    long long touchId = 0; ///< touch events
    float wheel = 0;       ///< wheel events: notches turned, positive away from the player
    int keycode = 0;       ///< key events (SDL keycode)
    bool ctrl = false;     ///< key events: Ctrl was held ("Ctrl+Z")
    std::string keyName;   ///< key events, as written
};

struct InputScript {
    std::string file; ///< for messages; "" for scripts made in memory
    std::vector<ScriptEvent> events;
    /// "FILE:LINE: ..." for lines that parse but are likely mistakes (a time earlier than the line
    /// before it: it applies right after that line, not at its own time).
    std::vector<std::string> warnings;
    /// The latest time of any line (0 for an empty script).
    double lastTime() const;

    /// Parses script text. Every unreadable line adds "FILE:LINE: what is wrong" to `errors`; the
    /// result is usable only when no error was added.
    static InputScript parse(std::string_view text, const std::string& file,
                             std::vector<std::string>& errors);
    /// Reads and parses a file; an unreadable file is one error.
    static InputScript load(const std::string& file, std::vector<std::string>& errors);
};

/// No script line may lie further ahead than this: a typo such as 1e9 would make a run endless.
constexpr double kMaxScriptSeconds = 24 * 60 * 60;

/// SDL keycode of a key name as SDL spells it ("F11", "Space", "A"), or nullopt for an unknown name.
std::optional<int> keycodeFromName(std::string_view name);
/// The name a recording writes for a keycode (SDL_GetKeyName), "" when it has none.
std::string keyNameOf(int keycode);

/// A key as a script writes it: an SDL key name, after "Ctrl+" when Ctrl was held.
struct KeyChord {
    int keycode = 0;
    bool ctrl = false;
};
/// "Z", "F11", "Ctrl+Z" (the prefix in any case); nullopt for an unknown key name.
std::optional<KeyChord> keyChordFromName(std::string_view name);
/// What a recording writes for a key: "Z" or "Ctrl+Z".
std::string keyChordName(int keycode, bool ctrl);

/// Shortest text that reads back to the same float ("640", "0.5"), for recordings.
std::string formatFloat(float v);

} // namespace sb
