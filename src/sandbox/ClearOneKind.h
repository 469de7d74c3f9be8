#pragma once
// The panel a long press on delete-all opens: one cell per kind of spawned item that exists now
// (its inventory icon and how many there are), in inventory order. A tap on a cell clears that
// kind only, as one undoable step; the close button, or a tap beside the panel, closes it.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/render/RectTransform.h"

namespace stickbox {

class ClearOneKind : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<ClearOneKind>& t);

    /// What opens and closes: the veil, the frame and everything on it.
    sb::ObjectRef window;
    /// The frame, whose height follows the rows of cells.
    sb::Ref<sb::RectTransform> frame;
    /// Where the cells go.
    sb::ObjectRef grid;
    /// The cell every kind's cell is cloned from (kept hidden). Child kIconChild shows the icon,
    /// child kCountChild holds the UIText with the count; its UIButton's first binding is the tap.
    sb::ObjectRef cellTemplate;
    /// Shown instead of the cells when there is nothing to clear.
    sb::ObjectRef emptyNote;
    /// Cells per row, and the distance from one cell's centre to the next, in reference pixels.
    int columns = 7;
    sb::Vec2 spacing{106, 106};
    /// The frame's height without any row, and with one row less than it shows.
    float frameBaseHeight = 140;

    static constexpr int kIconChild = 0;
    static constexpr int kCountChild = 1;

    /// The kinds shown, in cell order (template names), while the panel is open.
    std::vector<std::string> kinds;

    /// Opens the panel (the long press on delete-all).
    void Open();
    /// Clears every item of the kind in cell `index`, as one undoable step, and closes the panel.
    void OnClickKind(int index);
    void OnClickClose();
    bool isOpen() const;

    void update(float dt) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    /// Fills the cells from the spawned-item list.
    void refresh();
    /// The live items of the spawned-item list, counted for the cells.
    int liveCount() const;
    std::vector<sb::ObjectRef> cells_;
    int shownFor_ = -1; // the live count the cells were made for
};

} // namespace stickbox
