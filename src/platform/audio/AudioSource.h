#pragma once
// A sound emitter on a scene object. An object may carry several; each plays one clip at a time, and
// sounds of different sources overlap freely. A one-shot (a clip played without loop) rings to its
// end even when its source is hidden, disabled or destroyed meanwhile, so a blast is not cut when
// its button goes away; a loop stops with its source.
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"

namespace sb {

class AudioSystem;

class AudioSource : public Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<AudioSource>& t);
    ClipPtr clip;             ///< what play() starts
    float volume = 1;         ///< 0..1, applied live while playing
    bool playOnAwake = false; ///< start the clip each time the source becomes active and enabled
    bool loop = false;

    void setClip(ClipPtr c) { clip = std::move(c); }

    /// Starts the clip from the beginning; a sound this source is still playing is cut off first.
    /// Does nothing on a disabled source or an inactive object, or without a clip. Headless or
    /// without a device it only records lastPlayed() and playCount().
    void play();
    /// Stops this source's sound, if any.
    void stop();
    /// Whether this source's sound is still going: audible, or held by the engine's pause (always
    /// false without a device).
    bool isPlaying() const;
    /// Whether this source's sound is held by the engine's pause, to go on when the engine resumes.
    bool isHeld() const;

    /// The clip of the last play(), or nullptr; kept even when the sound is silent.
    ClipPtr lastPlayed() const { return lastPlayed_; }
    int playCount() const { return playCount_; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class AudioSystem;
    AudioSystem* system() const;
    ClipPtr lastPlayed_;
    int playCount_ = 0;
    int channel_ = -1;
    uint64_t serial_ = 0;
    bool looping_ = false; // what the sound on channel_ was started as
};

} // namespace sb
