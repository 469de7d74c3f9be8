/*
 * Plays a clip through the AudioSystem and keeps a channel and serial pair as the handle to its
 * sound. play() stores the pair, and stop(), isPlaying() and isHeld() pass it back; the serial
 * tells this sound from a later one on a reused channel. Enabling may start the clip, and
 * disabling stops a loop.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"

namespace sb {

AudioSystem* AudioSource::system() const {
    return engine().subsystem<AudioSystem>();
}

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    lastPlayed_ = clip;
    ++playCount_;
    AudioSystem* sys = system();
    if (!sys) return;
    // Playing again restarts this source's own sound; other sources keep theirs.
    sys->stop(channel_, serial_);
    // A failed start gives channel -1 and serial 0, which the queries read as no sound.
    channel_ = sys->start(*this, clip, volume, loop, serial_);
    // Copied because loop may change while the sound plays; onDisable() needs the value it started
    // with.
    looping_ = loop;
}

void AudioSource::stop() {
    if (channel_ < 0) return;
    if (AudioSystem* sys = system()) sys->stop(channel_, serial_);
    channel_ = -1;
    serial_ = 0;
}

bool AudioSource::isPlaying() const {
    if (channel_ < 0) return false;
    AudioSystem* sys = system();
    return sys && sys->playing(channel_, serial_);
}

bool AudioSource::isHeld() const {
    if (channel_ < 0) return false;
    AudioSystem* sys = system();
    return sys && sys->held(channel_, serial_);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    // A one-shot rings on by itself (the mixer keeps its voice); a loop would never end.
    if (looping_) stop();
}

} // namespace sb

void sb::AudioSource::reflect(sb::TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("loop", &AudioSource::loop)
        .handler("Play", &AudioSource::play)
        .handler("Stop", &AudioSource::stop);
}
