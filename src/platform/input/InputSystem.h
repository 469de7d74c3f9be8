#pragma once
// The input layer, first in every frame: fills engine.input() from SDL events (windowed runs), a
// script (--input) and events queued by the test harness; decides whether a press belongs to the UI;
// sends pointer-enter and pointer-exit to the topmost collider under the pointer; writes recordings
// (--record).
//
// Who owns a press: a press that lands on an active, interactable UI button or on a raycast-target
// UI picture (Input::uiHitTest, set by UiInput) belongs to the UI. Input::pointerOverUi() is then
// true from the frame of that press through the frame of its release; pointerDown()/pointerUp() still report
// it, so the UI can click, and world components check `!input.pointerOverUi()` before acting on a press.
// While the pointer is over such a button no world object is hovered, so a component that needs hover (the
// drag of a body part) cannot see a press there at all.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/input/EventClock.h"
#include "platform/input/InputScript.h"

namespace sb {

class Scene;
class GameObject;

/// One input event with its position resolved to screen pixels.
struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMove; ///< never Click (a click is a down and an up)
    Vec2 position;                                     ///< screen pixels, origin top left
    long long touchId = 0;
    int keycode = 0;
    bool ctrl = false; ///< key events: Ctrl was held
    float wheel = 0;   ///< wheel events: notches turned
    /// When it happened, in seconds of the input clock (a script line's time); negative: at the
    /// current frame's time.
    double time = -1;
};

class InputSystem : public Subsystem {
  public:
    /// Headless runs read no SDL events; scripts and queued events work in both modes.
    InputSystem(Engine& engine, bool headless);
    ~InputSystem() override;

    void sceneCreated(Scene& scene) override;
    void input(Scene& scene, float dt) override;
    void endFrame(Scene& scene) override;

    /// Plays a parsed script from the next frame on (see InputScript.h for the format and timing).
    /// Its time 0 is the start of the current scene; later scene changes do not reset its clock.
    void playScript(InputScript script);
    /// Every line of the script, and every click release it started, has been applied.
    bool scriptDone() const;
    /// Ends the run (Engine::quit) on the frame that applies the script's last event.
    void setQuitWhenScriptDone(bool quit) { quitWhenScriptDone_ = quit; }
    /// A line could not be applied (an @PATH without an active match...): the message names the file
    /// and line, the script stopped there and the run was ended. Empty while all is well.
    const std::string& scriptError() const { return scriptError_; }
    bool scriptFailed() const { return !scriptError_.empty(); }

    /// Writes every applied event (live or scripted) to `file` in the script format, with times from
    /// the start of the current scene (on across scene changes, as scripts count them) and positions
    /// in screen pixels; moves are written only when the pointer or
    /// touch moved, at most one per frame. Lines are flushed after each frame and at the end.
    bool startRecording(const std::string& file, std::string& error);
    void stopRecording();

    /// Queues an event for the next frame's input phase (the test harness).
    void queue(const InputEvent& e);
    /// Queues a UI click on the first active object matching `path`: down on its button's centre in
    /// the next frame, up in the frame after. False, with `error`, when there is no such button.
    bool queueClick(Scene& scene, std::string_view path, std::string& error);

    /// Screen position of a script position now: pixels as given, a world point or an object's world
    /// position through the main camera. nullopt, with `error`, without a match or a main camera.
    std::optional<Vec2> resolve(const ScriptPosition& at, Scene& scene, std::string& error) const;
    /// Centre of the UI rect of the first active object matching `path`.
    std::optional<Vec2> uiClickPoint(Scene& scene, std::string_view path, std::string& error) const;

    /// The object that last got pointer-enter, or nullptr.
    GameObject* hovered() const { return hovered_.get(); }

  private:
    struct Delayed {
        int frames; ///< input phases to skip before applying
        InputEvent event;
    };
    struct RecordedLine {
        InputEventKind kind;
        long long touchId;
        std::string text;
    };
    /// Applies one event to engine.input(); "" or why it could not be applied.
    std::string apply(const InputEvent& e, bool fromSdl);
    void pollSdl();
    void runScript(Scene& scene);
    void fail(std::string message);
    void cancelTouches();
    void updateHover(Scene& scene);
    void record(const InputEvent& e);
    /// An event's time on the input clock.
    double timeOf(const InputEvent& e) const { return e.time >= 0 && e.time <= clock_ ? e.time : clock_; }
    /// A live event's time on the input clock, from SDL's stamp (eventClockTime).
    double sdlTime(unsigned timestamp) const { return eventClockTime(timestamp, lastMark_, mark_); }
    void flushRecording();

    Engine& engine_;
    bool headless_;

    /// Seconds of frames run since this system was made; the script's and the recording's clock,
    /// which a scene change does not reset.
    double clock_ = 0;
    InputScript script_;
    double scriptOrigin_ = 0; ///< clock_ when the script's time 0 was
    double recordOrigin_ = 0;
    size_t next_ = 0;
    bool hasScript_ = false;
    bool quitWhenScriptDone_ = false;
    std::string scriptError_;
    std::vector<Delayed> delayed_;

    long long primaryTouch_ = 0; ///< the touch that drives the pointer
    bool primaryTouchDown_ = false;
    bool pointerKnown_ = false; ///< the pointer has a position (nothing is hovered before it has)
    FrameMark lastMark_, mark_; ///< the last frame and this one on both clocks
    bool marked_ = false;       ///< mark_ holds a frame
    ObjectRef hovered_;

    std::FILE* recordFile_ = nullptr;
    std::vector<RecordedLine> recordBuffer_;
    Vec2 lastRecordedPointer_{-1e9f, -1e9f};
};

} // namespace sb
