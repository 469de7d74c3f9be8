#pragma once
// Places the main menu for the screen at hand: the backdrop grown to cover any shape, the title at
// the top, Play, the gear and the sound switch in the bottom corner, the waving figure and the
// props beside Play on a wide screen or on the hill below it held upright, and the settings panel
// in one or two columns of rows wherever it finds room, above or beside the corner buttons where
// it can. No control that takes presses gets under the canvas's least hit size.
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/render/UiArranger.h"

namespace stickbox {

class MenuLayout : public sb::Component, public sb::UiArranger {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<MenuLayout>& t);

    /// The menu's controls and the notice shown when progress cannot be saved.
    sb::ObjectRef title, playButton, settingsButton, modeButton, saveNotice;
    /// World pictures: the backdrop (drawn for 16:9 with room round it), the rays behind Play, the
    /// waving figure and the two clusters of props (drawn at the backdrop's scale).
    sb::ObjectRef backdrop, sunburst, figure, propsLeft, propsRight;
    /// The settings panel, its title and close button, and its rows: a label and the control that
    /// shows the value, the volume's value standing between its two buttons.
    sb::ObjectRef panel, panelTitle, panelClose, volume, volumeDown, volumeUp;
    std::vector<sb::ObjectRef> labels, controls;
    /// The panel's card drawn upright and wide: the panel shows the nearer to its shape.
    sb::SpritePtr cardTall, cardWide;

    void arrangeUi(const sb::UiArea& area) override;
    void validate(std::vector<std::string>& problems) const override;

    /// Gap between controls and margin to the screen's (safe) edge, in canvas units.
    static constexpr float gap = 10, margin = 12;

  private:
    void arrangePanel(const sb::UiArea& area, float buttonsTop, float buttonsLeft);
};

} // namespace stickbox
