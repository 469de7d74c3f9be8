#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"

namespace sb {
void registerAudioComponents() {
    registry()
        .add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("loop", &AudioSource::loop)
        .handler("Play", &AudioSource::play)
        .handler("Stop", &AudioSource::stop);
}
} // namespace sb
