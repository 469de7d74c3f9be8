#pragma once
// Text through SDL_ttf: the fonts shipped in assets/fonts, UIText drawn into its rect (one line,
// at newlines, or wrapped to the rect), and the texture of a rendered text kept while it is unchanged.
#include <map>
#include <string>
#include <utility>

#include "platform/render/RenderContext.h"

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

  private:
    TTF_Font* font(int pixelSize, bool bold);

    RenderContext& ctx_;
    bool ttfInit_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    bool fontMissingLogged_ = false;
};

} // namespace sb
