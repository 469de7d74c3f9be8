#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"

namespace sb {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), voices_(kChannels) {
    if (engine.options().headless) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine_.log().warning("no audio device (", SDL_GetError(), "): running without sound");
        return;
    }
    sdlAudio_ = true;
    // OGG support is loaded on demand; WAV needs nothing, so a missing decoder is not fatal.
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine_.log().warning("cannot open the audio device (", Mix_GetError(), "): running without sound");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
}

AudioSystem::~AudioSystem() {
    if (open_) {
        Mix_HaltChannel(-1);
        // Clips outlive this system in the asset library: free their chunks while the mixer is open.
        for (auto& c : loaded_)
            c->audioData.reset();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::setMasterVolume(float volume) {
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    setMuted(muted_); // applies the new volume to the playing channels
}

void AudioSystem::setMuted(bool muted) {
    muted_ = muted;
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        Voice& v = voices_[size_t(ch)];
        if (auto* src = static_cast<AudioSource*>(v.source.get())) v.volume = src->volume;
        Mix_Volume(ch, v.serial ? mixVolume(v.volume) : 0);
    }
}

int AudioSystem::mixVolume(float volume) const {
    if (muted_ || !std::isfinite(volume)) return 0;
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * master_ * MIX_MAX_VOLUME));
}

int AudioSystem::playingChannelCount() const {
    return open_ ? Mix_Playing(-1) : 0;
}

void AudioSystem::input(Scene&, float) {
    if (!open_) return;
    // The player's pause holds sounds too, as the focus-loss pause does.
    const bool pause = engine_.paused() || engine_.timeHeld();
    if (pause != paused_) {
        paused_ = pause;
        for (int ch = 0; ch < kChannels; ++ch) {
            Voice& v = voices_[size_t(ch)];
            if (pause && v.serial && Mix_Playing(ch)) {
                v.held = true;
                Mix_Pause(ch);
            } else if (!pause && v.held) {
                v.held = false;
                Mix_Resume(ch);
            }
        }
        return;
    }
    // SDL_mixer marks a paused channel with the tick count, so a pause in the first millisecond
    // after the audio started does not take: hold again on every paused frame.
    if (paused_)
        for (int ch = 0; ch < kChannels; ++ch)
            if (voices_[size_t(ch)].held) Mix_Pause(ch);
}

void AudioSystem::draw(Scene&) {
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        Voice& v = voices_[size_t(ch)];
        if (!v.serial) continue;
        if (!Mix_Playing(ch)) {
            v = Voice{};
            continue;
        }
        if (auto* src = static_cast<AudioSource*>(v.source.get())) {
            v.volume = src->volume;
            Mix_Volume(ch, mixVolume(v.volume));
        }
    }
}

void AudioSystem::sceneClosing(Scene&) {
    // The scene's sources go with it; their sounds should not ring on into the next scene.
    if (open_) Mix_HaltChannel(-1);
    for (auto& v : voices_)
        v = Voice{};
}

void* AudioSystem::chunkOf(const ClipPtr& clip) {
    if (clip->audioData) return clip->audioData.get();
    if (failed_.count(clip->file)) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(clip->file.c_str());
    if (!chunk) {
        failed_.insert(clip->file);
        engine_.log().warning("cannot load sound \"", clip->name, "\" from ", clip->file, " (",
                              Mix_GetError(), "): it stays silent");
        return nullptr;
    }
    clip->audioData =
        std::shared_ptr<void>(chunk, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
    // Keep the clip so its chunk can be freed while the mixer is still open.
    loaded_.push_back(clip);
    return chunk;
}

int AudioSystem::start(const AudioSource& source, const ClipPtr& clip, float volume, bool loop,
                       uint64_t& serial) {
    serial = 0;
    if (!open_) return -1;
    auto* chunk = static_cast<Mix_Chunk*>(chunkOf(clip));
    if (!chunk) return -1;
    // A free channel; when all are busy, the one whose sound started first gives way.
    int channel = -1;
    uint64_t oldest = UINT64_MAX;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!Mix_Playing(ch)) {
            channel = ch;
            break;
        }
        if (voices_[size_t(ch)].serial < oldest) {
            oldest = voices_[size_t(ch)].serial;
            channel = ch;
        }
    }
    Mix_HaltChannel(channel);
    // Volume before starting, so a muted start is never heard for even one buffer.
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        engine_.log().warning("cannot play sound \"", clip->name, "\" (", Mix_GetError(), ")");
        return -1;
    }
    serial = nextSerial_++;
    voices_[size_t(channel)] = Voice{ComponentRef(&source), serial, volume, false};
    return channel;
}

void AudioSystem::stop(int channel, uint64_t serial) {
    if (!playing(channel, serial)) return;
    Mix_HaltChannel(channel);
    voices_[size_t(channel)] = Voice{};
}

bool AudioSystem::playing(int channel, uint64_t serial) const {
    return open_ && channel >= 0 && channel < kChannels && serial &&
           voices_[size_t(channel)].serial == serial && Mix_Playing(channel);
}

bool AudioSystem::held(int channel, uint64_t serial) const {
    return playing(channel, serial) && voices_[size_t(channel)].held;
}

} // namespace sb
