#pragma once
// A line (or a few wrapped lines) of text in a UI rect, drawn with DejaVu Sans.
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace sb {

struct TextRenderData;

enum class TextAlignment { Left, Center, Right };

/// How a text sits in its box: the pixel size it is drawn at, how it wraps (-1 one line, 0 at its
/// newlines only, N at N pixels) and the size of its texture in pixels.
struct TextFit {
    int pixelSize = 0;
    int wrapWidth = -1;
    int width = 0, height = 0;
    /// False when it fits only below kMinTextShrink of its size, or not even at kMinTextPixels.
    bool fits = true;
};

/// A text too large for its box is set smaller: down to this share of its size it fits; below it
/// it is too small to read well (the texts test fails), though it still does not overflow.
inline constexpr float kMinTextShrink = 0.6f;
/// Never smaller than this, in pixels.
inline constexpr int kMinTextPixels = 6;

/// `fontSize` is in reference pixels and scales with the canvas. The text is centred vertically in
/// the rect and aligned horizontally by `alignment`; text with spaces that is wider than the rect
/// wraps onto more lines, and text that still overflows it is set smaller (see TextFit). It is rendered into
/// a texture only when the text, the pixel size or the wrap width changes: colour and alpha changes cost
/// nothing.
class UIText : public Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<UIText>& t);
    std::string text;
    int fontSize = 32;
    Color color{0.1f, 0.1f, 0.1f, 1};
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;

    void setText(std::string t) { text = std::move(t); }
    void setColor(Color c) { color = c; }
    /// The text's size on screen as last drawn, in pixels (it shrinks to fit its rect).
    Vec2 drawnSize() const { return drawnSize_; }

    // The UI is laid out again when its components come, go or are switched (see UiLayout).
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class TextRenderer;
    std::shared_ptr<TextRenderData> cache_; // the rendered texture, owned by the renderer's data
    Vec2 drawnSize_;
};

} // namespace sb
