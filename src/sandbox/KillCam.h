#pragma once
// The kill cam: a ring buffer of the pose of every moving object over the last frames of play,
// frozen when the figure dies, and a replay of it in slow motion from the gift panel.
//
// - Recording: one sample per frame that runs (so a stretch played in slow motion is recorded as
//   the player saw it), `frameCapacity` frames (180: the last 3 s at 60 frames a second). Every
//   active object with a moving (dynamic or kinematic) Rigidbody2D is recorded: the figure's parts,
//   spawned items, blood drops. Each takes one of `capacity` slots; the buffer is made once, when
//   the component wakes, and recording allocates nothing. When the slots run out, objects beyond
//   them are not recorded (one log line says so). Objects without a body (flames, smoke, the
//   explosion) are shown during a replay as they are.
// - The buffer freezes on the frame the current figure dies and stays frozen until a live figure
//   stands in its place (Next), when recording starts afresh. Frames that hold time (pause) record
//   nothing.
// - Replay (OnClickReplay, the gift panel's button): time is held as a pause holds it, and the
//   recorded frames are shown at `playbackSpeed`, interpolated between frames, by setting each
//   object's pose without touching its physics body. Objects that came later are hidden until they
//   appear; destroyed ones stay gone. The gift panel is hidden and every other button is made
//   inert meanwhile. A tap anywhere (or the button again) ends it early. At its end every object's
//   pose is put back exactly, the time controls' hold is what it was, and the panel shows again:
//   bodies, velocities, timers and the gift were never touched, so play goes on unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIButton.h"

namespace stickbox {

class Stick;

class KillCam : public sb::Component, public sb::HeldFrameListener {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<KillCam>& t);

    /// Objects the buffer can hold at once (fixed when the component wakes).
    int capacity = 2048;
    /// Frames the buffer holds: 180 is 3 s at 60 frames a second (fixed when the component wakes).
    int frameCapacity = 180;
    /// Recorded frames shown per real frame during a replay (0.25: four times slower).
    float playbackSpeed = 0.25f;
    /// The gift panel's Replay button: active only while a frozen replay is there to watch.
    sb::ObjectRef replayButton;
    /// Shown during a replay: letterbox bars, the "REPLAY" label; its button takes the skip tap.
    sb::ObjectRef overlay;
    /// The overlay's progress bar: its anchorMax.x runs from 0 to 1 over the replay.
    sb::Ref<sb::RectTransform> progress;
    /// Hidden during a replay and shown again after it if they showed before (the newcomer's
    /// tips: what they point at is not there in the past).
    std::vector<sb::ObjectRef> hideDuringReplay;

    // What the state dump shows.
    /// Frames are being recorded (false while frozen after a death or during a replay).
    bool recording = true;
    /// Frames in the buffer (up to frameCapacity).
    int framesHeld = 0;
    bool replaying = false;
    /// Slots in use.
    int objectsRecorded = 0;
    /// Memory the buffer and its tables took when made, bytes.
    int bytes = 0;

    void awake() override;
    void update(float dt) override;
    void onDestroy() override;
    void heldFrame(float realDt) override;
    void validate(std::vector<std::string>& problems) const override;

    /// Makes the buffer afresh for `objects` slots and `frames` frames, empty (awake does it from
    /// capacity and frameCapacity; tests and the benchmark size it themselves).
    void resize(int objects, int frames);
    /// Records this frame (update does, while not frozen; public for the benchmark).
    void record();

    /// Starts the replay of the frozen buffer, or ends a running one early.
    void OnClickReplay();

    /// The clip maker's use of the replay: the frozen frames posed one by one while time stands
    /// still, without the replay's own clock (the caller takes the held frames). The overlay and
    /// its letterbox show, the gift panel hides and the buttons are inert, as in a replay. False
    /// when nothing frozen is there to show or a replay runs.
    bool beginPosing();
    /// Poses every recorded object at held frame `at` (0 the oldest, fractions interpolate).
    void poseAt(float at);
    /// Puts every pose back exactly and ends the posing.
    void endPosing();
    /// Posing between beginPosing and endPosing.
    bool posing() const { return posing_; }

    /// Bytes a buffer of `objects` slots and `frames` frames takes (the benchmark reports it).
    static int bytesFor(int objects, int frames);

    /// The recorded pose of the object at frame `frame` of the held ones (0 the oldest), for tests:
    /// false when the object was not there then (or is not recorded).
    bool sampleAt(const sb::GameObject& object, int frame, sb::Vec2& position, float& rotation) const;
    /// The playhead of a running replay, in held frames from the oldest.
    float playhead() const { return playhead_; }

  private:
    struct Pose {
        float x, y, rotation; // x is NaN when the object was absent (inactive, or not yet there)
    };
    struct Slot {
        sb::ObjectRef object;
        const sb::GameObject* key = nullptr; // the object's address, its key in the look-up table
        uint64_t firstFrame = 0;             // the first recorded frame (a count of all frames)
        bool used = false;
    };
    struct Saved {
        int slot;
        sb::Vec2 position;
        float rotation;
    };
    struct Hidden {
        int slot;
        sb::Ref<sb::SpriteRenderer> renderer;
        bool wasEnabled;
    };
    struct Inert {
        sb::Ref<sb::UIButton> button;
    };

    // Recording.
    void discover(sb::GameObject& o);
    int slotOf(const sb::GameObject* o) const;
    void track(sb::GameObject& o);
    void release(int slot);
    void restartRecording();
    Stick* currentStick() const;
    void showReplayButton(bool on);

    // Replay.
    void beginReplay();
    void showFrame(float playhead);
    void endReplay();
    int ringIndex(int heldFrame) const;
    /// The pose of slot `s` at held frame `held`; false when it was absent then.
    bool sample(int held, int s, Pose& out) const;
    void collectRenderers(sb::GameObject& o, int s);

    std::vector<Pose> samples_;     // frameCapacity_ x capacity_, frame-major
    std::vector<uint64_t> frameNo_; // per ring frame: its count of all frames
    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;
    std::vector<int> table_;    // open addressing on the object's address: slot + 1, 0 empty
    std::vector<char> present_; // per slot, in the frame a replay shows
    int capacity_ = 0, frameCapacity_ = 0;
    int highWater_ = 0;
    int head_ = 0; // the ring frame the next sample goes to
    bool posing_ = false;
    uint64_t frameCount_ = 0;
    bool overflowLogged_ = false;
    bool frozen_ = false;

    bool requested_ = false;
    uint64_t requestFrame_ = 0;
    bool heldBefore_ = false;
    float playhead_ = 0;
    std::vector<Saved> saved_;
    std::vector<Hidden> hidden_;
    std::vector<Inert> inert_;
    std::vector<sb::ObjectRef> hiddenForReplay_;
    sb::Vec3 panelScale_;
};

} // namespace stickbox
