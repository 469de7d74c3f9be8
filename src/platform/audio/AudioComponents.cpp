/*
 * Adds the AudioSource component type to a registry under its own name.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"

namespace sb {
void registerAudioComponents(Registry& r) {
    r.add<AudioSource>("AudioSource");
}
} // namespace sb
