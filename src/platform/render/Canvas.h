#pragma once
// The root of a screen-space UI: every UI object below it is laid out in reference pixels and
// scaled to the window.
#include "platform/engine/Component.h"

namespace sb {

/// Scale rule: the reference resolution is fitted into the window, scale = min(width / refWidth,
/// height / refHeight), so a layout made for 1280x720 is never cut off at any size or aspect. The
/// canvas itself covers the whole window (in reference pixels: window size / scale), so rects
/// anchored to a corner or an edge stay there while the spare room goes to the middle.
/// A canvas below another one lays out its own subtree the same way with its own reference
/// resolution (covering the whole window, its own rect and scale unused), drawn and hit in its
/// place among its siblings.
class Canvas : public Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Canvas>& t);
    Vec2 referenceResolution{1280, 720};

    /// Screen pixels per reference pixel at the last layout.
    float scaleFactor() const { return scale_; }

    /// Scale for a window size, by the rule above.
    static float scaleFor(Vec2 referenceResolution, Vec2 screen);

    // The UI is laid out again when its components come, go or are switched (see UiLayout).
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class UiLayout;
    float scale_ = 1;
};

} // namespace sb
