#pragma once

namespace sb {
class Registry;
/// Registers the audio components (AudioSource). Safe to call more than once.
void registerAudioComponents(Registry& r);
} // namespace sb
