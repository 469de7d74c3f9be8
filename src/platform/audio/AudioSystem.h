#pragma once
// The sound mixer: opens the audio device (unless headless), loads each clip once, hands out mixer
// channels to audio sources, and applies the master mute and the engine's pause. Without a device it
// runs silent and everything else works the same.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"

namespace sb {

class AudioSource;

class AudioSystem : public Subsystem {
  public:
    /// Mixer channels: enough that overlapping hits, cries and shots never cut each other off.
    static constexpr int kChannels = 32;

    /// Opens the device (44100 Hz, stereo) unless the engine is headless. A device that cannot be
    /// opened gives one warning and a silent system.
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Whether sound actually reaches a device (false headless or when opening failed).
    bool deviceOpen() const { return open_; }

    /// Master mute: every channel, and every sound started while muted, plays at volume 0.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    /// Master volume, 0 to 1 (clamped), multiplying every source's own volume.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }

    /// Clips decoded so far (each clip is decoded once, on its first play).
    size_t loadedClipCount() const { return loaded_.size(); }
    /// Channels currently playing a sound.
    int playingChannelCount() const;

    /// Follows the engine's pause: sounds stop where they are and go on when the engine resumes.
    /// Sounds started during the pause (a menu click) are heard. Which sounds are held is this
    /// system's own record, not the mixer's.
    void input(Scene& scene, float dt) override;
    /// Whether the engine's pause holds the sounds now.
    bool holding() const { return paused_; }
    /// Applies each playing source's current volume (and the mute) to its channel.
    void draw(Scene& scene) override;
    void sceneClosing(Scene& scene) override;

  private:
    friend class AudioSource;
    /// Starts `clip` for `source` on a free channel (the oldest sound's channel when all are busy).
    /// Returns the channel, or -1 when silent; `serial` identifies this start.
    int start(const AudioSource& source, const ClipPtr& clip, float volume, bool loop, uint64_t& serial);
    void stop(int channel, uint64_t serial);
    bool playing(int channel, uint64_t serial) const;
    bool held(int channel, uint64_t serial) const;
    /// The decoded chunk of a clip, decoding it on first use; nullptr (warned once) when it cannot be.
    void* chunkOf(const ClipPtr& clip);
    int mixVolume(float volume) const;

    Engine& engine_;
    bool sdlAudio_ = false; // our reference on SDL's audio subsystem
    bool open_ = false;
    bool muted_ = false;
    float master_ = 1;
    bool paused_ = false;
    struct Voice {
        ComponentRef source; // none once a one-shot outlived its source
        uint64_t serial = 0; // 0: free
        float volume = 1;    // the source's, as last applied
        bool held = false;   // paused by the engine's pause
    };
    std::vector<Voice> voices_;
    uint64_t nextSerial_ = 1;
    std::vector<ClipPtr> loaded_;
    std::unordered_set<std::string> failed_; // files already warned about
};

} // namespace sb
