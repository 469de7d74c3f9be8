#pragma once
// A line (or a few wrapped lines) of text in a UI rect, drawn with DejaVu Sans.
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace sb {

struct TextRenderData;

enum class TextAlignment { Left, Center, Right };

/// `fontSize` is in reference pixels and scales with the canvas. The text is centred vertically in
/// the rect and aligned horizontally by `alignment`; text with spaces that is wider than the rect
/// wraps onto more lines. It is rendered into a texture only when the text, the pixel size or the
/// wrap width changes: colour and alpha changes cost nothing.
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
