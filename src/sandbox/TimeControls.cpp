/*
 * Drives pause, single step and slow motion from button clicks. The engine owns the state, both
 * the hold and the time scale, and no copy is kept here: the pause and slow-motion clicks change
 * the engine, then showState reads it back to pick the sprites and enable the step button.
 */
#include "sandbox/TimeControls.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

namespace stickbox {

using namespace sb;

// Exact comparison of floats works because OnClickSlowMotion sets the scale from this same table;
// a scale found nowhere in it counts as index 0.
int TimeControls::speedIndex() const {
    const float scale = engine().timeScale();
    for (int i = 0; i < speedCount; ++i)
        if (speeds[i] == scale) return i;
    return 0;
}

void TimeControls::OnClickPause() {
    engine().setTimeHeld(!engine().timeHeld());
    showState();
}

void TimeControls::OnClickStep() {
    if (!engine().timeHeld()) return;
    engine().requestStep();
}

void TimeControls::OnClickSlowMotion() {
    // Wraps after the last speed: with three of them, index 2 gives (2 + 1) % 3 = 0.
    engine().setTimeScale(speeds[(speedIndex() + 1) % speedCount]);
    showState();
}

void TimeControls::showState() {
    const bool held = engine().timeHeld();
    // A sprite list that is too short leaves the image as it was instead of being read past its
    // end; validate reports the wrong size.
    if (imagePause && pauseSprites.size() >= 2) imagePause->setSprite(pauseSprites[held ? 1 : 0]);
    if (stepButton) stepButton->interactable = held;
    const size_t speed = size_t(speedIndex());
    if (imageSlowMotion && speed < slowMotionSprites.size())
        imageSlowMotion->setSprite(slowMotionSprites[speed]);
}

void TimeControls::validate(std::vector<std::string>& problems) const {
    if (imagePause && pauseSprites.size() != 2)
        problems.push_back("pauseSprites: the pause button needs 2 sprites (running, paused), found " +
                           std::to_string(pauseSprites.size()));
    if (imageSlowMotion && slowMotionSprites.size() != size_t(speedCount))
        problems.push_back("slowMotionSprites: the slow-motion button needs " + std::to_string(speedCount) +
                           " sprites (1x, 1/2, 1/4), found " + std::to_string(slowMotionSprites.size()));
}

} // namespace stickbox

void stickbox::TimeControls::reflect(sb::TypeBuilder<TimeControls>& t) {
    t.field("imagePause", &TimeControls::imagePause)
        .field("pauseSprites", &TimeControls::pauseSprites)
        .field("stepButton", &TimeControls::stepButton)
        .field("imageSlowMotion", &TimeControls::imageSlowMotion)
        .field("slowMotionSprites", &TimeControls::slowMotionSprites)
        .handler("OnClickPause", &TimeControls::OnClickPause)
        .handler("OnClickStep", &TimeControls::OnClickStep)
        .handler("OnClickSlowMotion", &TimeControls::OnClickSlowMotion);
}
