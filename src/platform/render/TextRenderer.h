#pragma once
// Text through SDL_ttf: the fonts shipped in assets/fonts, UIText drawn into its rect (one line,
// at newlines, or wrapped to the rect), and the texture of a rendered text kept while it is unchanged.
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render/RenderContext.h"
#include "platform/render/UIText.h"

typedef struct _TTF_Font TTF_Font;

namespace sb {

struct UiItem;

class TextRenderer {
  public:
    explicit TextRenderer(RenderContext& ctx);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Renders `text` into `cache` (white, to be tinted); false when there is no font or it fails.
    bool render(TextRenderData& cache, const std::string& text, int pixelSize, bool bold, int alignment,
                int wrapWidth);
    /// Draws a UIText layout item; true when something was drawn.
    bool draw(const UiItem& item);
    /// Sets `text` in a box of `boxW` x `boxH` texture pixels (0 or less: no limit that way): at
    /// `pixelSize` when it fits there, wrapped at spaces when it is wider than the box, else at the
    /// largest smaller size, down to kMinTextShrink of it, that fits.
    TextFit fit(const std::string& text, int pixelSize, bool bold, int boxW, int boxH);
    /// The characters of `text` that the font lacks (they would show as boxes), in order, each once.
    /// Empty also when there is no font.
    std::u32string missingGlyphs(const std::string& text, bool bold);

  private:
    TTF_Font* font(int pixelSize, bool bold);
    /// The texture size of `text` at one size and wrap, without making a texture.
    bool measure(const std::string& text, int pixelSize, bool bold, int wrapWidth, int& w, int& h);

    RenderContext& ctx_;
    bool ttfInit_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    bool fontMissingLogged_ = false;
};

} // namespace sb
