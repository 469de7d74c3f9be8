#pragma once
// The main menu's buttons: the mode switch (sound on or off, stored under "mode") and Play.
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"

namespace stickbox {

class MenuButton : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<MenuButton>& t);
    /// The mode button's pictures: element 0 for mode 0 (sound on), element 1 for mode 1 (muted).
    std::vector<sb::SpritePtr> sprites;

    void awake() override;
    void start() override;
    void OnClickMode();
    void OnClickPlay();
    void validate(std::vector<std::string>& problems) const override;

  private:
    void showMode(int mode);
};

} // namespace stickbox
