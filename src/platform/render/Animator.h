#pragma once
// Named animation clips on an object, started by triggers, stepped after the frame's per-frame steps.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace sb {

/// `clips` is an object of named clips, written in the scene or prefab file:
///
///     "clips": {
///       "go": {
///         "length": 0.5,                            // seconds; default: the last key or event time
///         "position": [[0, 0, -400], [0.5, 0, 0]],  // [time, x, y]: local position (z kept), or
///                                                   //   the anchoredPosition of a UI object
///         "scale": [[0, 0.2, 0.2], [0.5, 1, 1]],    // [time, x, y]: local scale (z kept)
///         "rotation": [[0, 0], [0.5, 360]],         // [time, degrees about z]
///         "alpha": [[0, 0], [0.25, 1]],             // [time, alpha] of every SpriteRenderer,
///                                                   //   UIImage and UIText on this object
///         "active": {"Texts": [[0, false], [0.4, true]]},  // child path: [time, true or false]
///         "events": [{"time": 0.5, "handler": "AnimationEnd", "arg": "end"}]
///       },
///       "idle": {"loop": true, "rotation": [[0, -5], [1, 5], [2, -5]]},
///       "end": {"trigger": "close", "next": "idle", "scale": [[0, 1, 1], [0.3, 0, 0]]}
///     }
///
/// - `setTrigger(name)` starts, from its beginning, the clip whose "trigger" is `name` (a clip's
///   trigger is its own name unless it says otherwise), cutting off the clip that was playing.
///   Triggers on an inactive or disabled animator are dropped, as nothing is playing there.
/// - Keys are in time order. Between two keys values are interpolated linearly; before the first key
///   a curve holds the first value, after the last the last. Only the properties a clip names are
///   touched. "active" keys (for children, by a path of names below this object) and events happen
///   once, when the play head reaches their time.
/// - The first step after a trigger shows time 0 (events at 0 happen then); each later step adds the
///   frame's duration. Each event happens once per play: it calls `handler` with `arg` ("" when
///   absent) on the first component of this object that has that handler (sb::invokeHandlerOn). An
///   event at time == length happens on the step that ends the clip.
/// - At its end a clip holds its last values; with "loop": true it starts over (its events happen
///   again each round), with "next" the named clip starts on the following step.
/// - `defaultClip` (optional) plays each time the animator becomes enabled.
/// - A clip that ends with nothing after it (no loop, no "next") tells a Lifetime on this object,
///   which ends the object when it says untilAnimationEnds.
/// The loader reports bad clip data, events naming handlers that no component here has, and
/// "active" paths that name no child.
class Animator : public Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Animator>& t);
    JsonValue clips;
    std::string defaultClip;

    /// Starts the clip for this trigger; unknown triggers are logged and ignored.
    void setTrigger(const std::string& name);
    /// Replaces the "position" keys of one clip ([time, x, y] each), for a slide whose length
    /// follows the layout (a drawer as high as its contents). Does nothing when the keys are the same.
    void setPositionKeys(const std::string& clipName, const std::vector<Vec3>& keys);
    /// Starts a clip by name; false when there is none.
    bool play(const std::string& clipName);
    /// The clip playing, or the last one played (it holds its end pose); "" before any.
    std::string currentClip() const;
    bool isPlaying() const { return playing_; }
    /// Seconds into the current clip.
    float clipTime() const { return time_; }

    /// Advances the current clip; the AnimationSystem calls it once per frame after the per-frame
    /// steps (see AnimatorList), drawn or not.
    void step(float dt);

    void onEnable() override;
    void onDisable() override;
    void validate(std::vector<std::string>& problems) const override;

    struct ClipSet;

  private:
    friend class AnimatorList;
    const ClipSet* clipSet();
    std::shared_ptr<const ClipSet> set_;
    std::vector<ObjectRef> targets_; // resolved "active" paths, per curve
    int clip_ = -1;
    float time_ = 0;
    bool playing_ = false;
    bool fresh_ = false;      // the next step shows time 0
    std::string pendingNext_; // "next" clip to start on the following step
    unsigned serial_ = 0;     // moves on with every start and stop, so a step notices an event's trigger
    bool listed_ = false;
};

/// Every enabled animator of a scene, stepped in the order they were enabled, and the clip sets
/// parsed for them (clones share the clip text, so they share its parse).
class AnimatorList : public SceneExtension {
  public:
    static AnimatorList& of(Scene& scene);
    /// The parse of `source`; problems in it go to `log` (the engine's) once per parse.
    std::shared_ptr<const Animator::ClipSet> clipSet(const JsonValue& source, const Log& log);
    void add(Animator* a);
    /// Steps each animator active at the call; ones enabled during the pass start next frame.
    void stepAll(float dt);

  private:
    std::vector<Ref<Animator>> list_;
    std::unordered_map<const void*, std::weak_ptr<const Animator::ClipSet>> clipSets_;
};

} // namespace sb
