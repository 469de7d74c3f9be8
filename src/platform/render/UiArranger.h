#pragma once
// A component on a Canvas object that places the canvas's controls for the screen at hand, before
// the layout turns their rects into pixels: groups of controls that move, wrap or shrink to fit.
#include "platform/engine/Math.h"

namespace sb {

/// The room a canvas has, in its units (reference pixels, y up from the bottom-left corner).
struct UiArea {
    Vec2 size;
    /// The safe area's insets (notch, rounded corners, home bar), in units.
    float top = 0, right = 0, bottom = 0, left = 0;
    /// Screen pixels per unit, and per density-independent pixel (1/160 inch).
    float scale = 1, pixelsPerDp = 0.6f;
};

/// UiLayout calls arrangeUi on every enabled component of an active canvas that implements this,
/// for every canvas of the scene before any is laid out, each time the UI is laid out again (the
/// screen, the density, the UI size or the safe area changed, or something under a canvas did).
/// It may set RectTransform fields of any object; it must not create, destroy or (de)activate one.
class UiArranger {
  public:
    virtual void arrangeUi(const UiArea& area) = 0;

  protected:
    ~UiArranger() = default;
};

} // namespace sb
