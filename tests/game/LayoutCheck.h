#pragma once
// What every screen of the game must hold on every shape it meets, from a 4-inch phone to a 13-inch
// tablet, 9:21 to 21:9: every control that takes presses is at least 7 mm each way and lies wholly
// on screen, no two that can take a press overlap, and every text fits its box.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/TestGame.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"
#include "platform/render/UiLayout.h"

namespace stickbox::test::layout {

struct Shape {
    const char* name;
    sb::Vec2 px;
    float dpi;
};

inline const Shape kShapes[] = {
    {"720x1280 phone", {720, 1280}, 320},
    {"1080x2400 phone", {1080, 2400}, 420},
    {"2400x1080 phone", {2400, 1080}, 420},
    {"1536x2048 tablet", {1536, 2048}, 264},
    {"1280x720 desktop", {1280, 720}, 96},
    {"2560x1080 desktop", {2560, 1080}, 96},
    {"1024x768 desktop", {1024, 768}, 96},
    {"4-inch phone", {640, 1136}, 326},
    {"4-inch phone on its side", {1136, 640}, 326},
    {"13-inch tablet", {2732, 2048}, 264},
    {"13-inch tablet upright", {2048, 2732}, 264},
    {"390x844 at ratio 3", {1170, 2532}, 480},
    {"9:21", {1080, 2520}, 420},
    {"21:9", {2520, 1080}, 420},
};

inline const float kUiSizes[] = {0.8f, 1.0f, 1.25f};

inline bool isAncestor(sb::GameObject* a, sb::GameObject* b) {
    for (sb::GameObject* p = b; p; p = p->parent())
        if (p == a) return true;
    return false;
}

inline bool overlaps(const sb::ScreenRect& a, const sb::ScreenRect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

// Checks the laid-out, drawn frame; `where` names the case.
// `withTexts`: the screen shows a text somewhere (a check that the frame was drawn at all); without
// texts to fit, the frame is not drawn, only laid out.
inline void checkLayout(sb::TestGame& game, const Shape& shape, const std::string& where,
                        bool withTexts = true) {
    sb::Scene& scene = game.scene();
    // A headless frame is drawn when looked at: the texts take their fitted sizes then.
    if (auto* r = game.engine().subsystem<sb::RenderSystem>(); r && withTexts) r->pixel(0, 0);
    sb::UiLayout& layout = sb::UiLayout::of(scene);
    int texts = 0;
    const float least = shape.dpi / 25.4f * 7.0f - 0.5f;
    const auto& hits = layout.hits();
    // What a full-screen rect (a veil, the replay, a full-screen ad) lies over takes no press.
    size_t from = 0;
    for (size_t i = 0; i < hits.size(); ++i)
        if (hits[i].rect.w >= shape.px.x - 1 && hits[i].rect.h >= shape.px.y - 1) from = i;
    std::vector<const sb::UiHit*> live;
    for (size_t i = from; i < hits.size(); ++i) {
        const sb::UiHit& h = hits[i];
        if (!h.button || !h.button->interactable || !h.button->isActiveAndEnabled() || h.rect.w <= 0 ||
            h.rect.h <= 0)
            continue;
        if (h.rect.w >= shape.px.x - 1 && h.rect.h >= shape.px.y - 1) continue;
        // Wholly off screen is put away (the closed drawer's page waits above the top).
        if (h.rect.x >= shape.px.x || h.rect.y >= shape.px.y || h.rect.x + h.rect.w <= 0 ||
            h.rect.y + h.rect.h <= 0)
            continue;
        live.push_back(&h);
        const std::string name = h.button->gameObject().path();
        EXPECT_GE(h.rect.w, least) << where << ": " << name << " is too narrow";
        EXPECT_GE(h.rect.h, least) << where << ": " << name << " is too low";
        EXPECT_GE(h.rect.x, -0.5f) << where << ": " << name << " is off the left edge";
        EXPECT_GE(h.rect.y, -0.5f) << where << ": " << name << " is off the top";
        EXPECT_LE(h.rect.x + h.rect.w, shape.px.x + 0.5f)
            << where << ": " << name << " is off the right edge";
        EXPECT_LE(h.rect.y + h.rect.h, shape.px.y + 0.5f) << where << ": " << name << " is off the bottom";
    }
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            sb::GameObject* a = &live[i]->button->gameObject();
            sb::GameObject* b = &live[j]->button->gameObject();
            // A button on a button (a slot's lock) takes the press in its place by design.
            if (a == b || isAncestor(a, b) || isAncestor(b, a)) continue;
            EXPECT_FALSE(overlaps(live[i]->rect, live[j]->rect))
                << where << ": " << a->path() << " overlaps " << b->path();
        }
    for (const sb::UiItem& it : layout.items()) {
        if (it.kind != sb::UiItem::Text) continue;
        auto* t = static_cast<sb::UIText*>(it.comp);
        if (!t->isActiveAndEnabled() || t->text.empty() || it.rect.w <= 0) continue;
        const sb::Vec2 d = t->drawnSize();
        texts += d.x > 0;
        EXPECT_LE(d.x, it.rect.w + 1)
            << where << ": \"" << t->text << "\" is wider than " << t->gameObject().path();
        EXPECT_LE(d.y, it.rect.h + 1)
            << where << ": \"" << t->text << "\" is taller than " << t->gameObject().path();
    }
    if (withTexts) {
        EXPECT_GT(texts, 0) << where << ": nothing was drawn";
    }
}

} // namespace stickbox::test::layout
