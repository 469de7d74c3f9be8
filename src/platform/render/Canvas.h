#pragma once
// The root of a screen-space UI: every UI object below it is laid out in reference pixels and
// scaled to the window.
#include "platform/engine/Component.h"

namespace sb {

/// Scale rule, in screen pixels per reference pixel ("unit"), from the screen's size and density:
/// - fit: the reference resolution fitted into the window (a landscape one turned upright on a
///   portrait screen), so a layout made for 1280x720 keeps its look on a desktop window of any size
///   and a portrait window lays it out in 720x1280;
/// - at least 0.66 density-independent pixels (1/160 inch) per unit, so a phone's controls grow to
///   finger size; the player's UI size multiplies both;
/// - at most so much that the screen's shorter side still holds `kMinShortUnits` units, so the
///   layout keeps room to arrange itself;
/// - never below `kMinDpPerUnit` dp per unit, whatever the UI size: a control that takes presses is
///   at least `kMinHitUnits` units each way, which makes it 48 dp (7.6 mm) or more on every screen.
/// The canvas covers the whole window (in units: window size / scale), so rects anchored to a corner
/// or an edge stay there while the spare room goes to the middle. A canvas below another one lays
/// out its own subtree the same way with its own reference resolution, drawn and hit in its place
/// among its siblings.
class Canvas : public Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Canvas>& t);
    Vec2 referenceResolution{1280, 720};

    /// Screen pixels per reference pixel at the last layout.
    float scaleFactor() const { return scale_; }

    /// Scale for a window size, by the rule above: `pixelsPerDp` is the screen's density / 160,
    /// `uiScale` the player's UI size.
    static float scaleFor(Vec2 referenceResolution, Vec2 screen, float pixelsPerDp = 0.6f, float uiScale = 1);
    static constexpr float kDpPerUnit = 0.66f;
    static constexpr float kMinDpPerUnit = 0.6f;
    static constexpr float kMinShortUnits = 450;
    /// The least width and height of a rect that takes presses, in units (48 dp at kMinDpPerUnit).
    static constexpr float kMinHitUnits = 80;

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
