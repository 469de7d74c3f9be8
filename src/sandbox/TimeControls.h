#pragma once
// The toolbar's time buttons: pause and resume, one step while paused, and slow motion that cycles
// 1 -> 1/2 -> 1/4 -> 1. The time itself is the engine's (it holds and scales the frame time); this
// only asks for it and shows the state on the buttons. The keys P and '.' click the same buttons.
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"

namespace stickbox {

class TimeControls : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<TimeControls>& t);

    /// The pause button's image: 0 while running (pause), 1 while paused (play).
    sb::Ref<sb::UIImage> imagePause;
    std::vector<sb::SpritePtr> pauseSprites;
    /// The step button: it takes clicks only while paused.
    sb::Ref<sb::UIButton> stepButton;
    /// The slow-motion button's image: one sprite per speed of `speeds`.
    sb::Ref<sb::UIImage> imageSlowMotion;
    std::vector<sb::SpritePtr> slowMotionSprites;

    /// The slow-motion cycle, full speed first.
    static constexpr float speeds[] = {1.0f, 0.5f, 0.25f};
    static constexpr int speedCount = 3;

    void OnClickPause();
    void OnClickStep();
    void OnClickSlowMotion();

    void start() override { showState(); }
    void validate(std::vector<std::string>& problems) const override;

  private:
    /// The index in `speeds` of the engine's time scale (0 when it is none of them).
    int speedIndex() const;
    void showState();
};

} // namespace stickbox
