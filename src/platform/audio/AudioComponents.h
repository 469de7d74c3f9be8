#pragma once

namespace sb {
/// Registers the audio components (AudioSource). Safe to call more than once.
void registerAudioComponents();
} // namespace sb
