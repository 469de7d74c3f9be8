#include "platform/render/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "platform/render/UiArranger.h"

namespace sb {

Canvas* enabledCanvas(GameObject& o) {
    for (Component* c : o.components())
        if (auto* canvas = componentAs<Canvas>(c); canvas && canvas->enabled()) return canvas;
    return nullptr;
}

void findCanvases(Scene& scene, std::vector<GameObject*>& canvases) {
    findCanvases(scene, canvases, [](GameObject&) {});
}

// A node's rect: the point p in its own rect [0, size] is at origin + scale * p in canvas units.
struct UiLayout::Frame {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 size;
    float canvasScale = 1;
    float screenH = 0;
};

UiLayout& UiLayout::of(Scene& scene) {
    UiLayout* l = scene.extension<UiLayout>();
    if (!l) l = &scene.setExtension(std::make_unique<UiLayout>());
    // The player's UI size can change at any frame; a change lays the UI out again.
    const float want = scene.engine() ? scene.engine()->uiScale() : 1.0f;
    const float dp = scene.engine() ? scene.engine()->pixelsPerDp() : 0.6f;
    const Engine::Insets safe = scene.engine() ? scene.engine()->safeArea() : Engine::Insets{};
    if (want != l->uiScale_ || dp != l->pixelsPerDp_ || safe.top != l->safe_.top ||
        safe.right != l->safe_.right || safe.bottom != l->safe_.bottom || safe.left != l->safe_.left) {
        l->uiScale_ = want;
        l->pixelsPerDp_ = dp;
        l->safe_ = safe;
        l->markChanged();
    }
    return *l;
}

void uiComponentsChanged(Component& c) {
    // Only looked up: a scene without a layout yet (or a template scene) has nothing to redo.
    if (auto* l = c.scene().extension<UiLayout>()) l->markChanged();
}

void UiLayout::clear() {
    canvases_.clear();
    items_.clear();
    hits_.clear();
    nodes_.clear();
    changed_ = true;
    laidOut_ = false;
    hitLayout_ = ~uint64_t(0);
}

UiLayout::Node UiLayout::stateOf(GameObject& o, RectTransform* rt, UIImage* image, UIText* text,
                                 Canvas* canvas) {
    Node n{&o, rt,    image, text, canvas, o.activeSelf(), o.children().size(), o.localScale(),
           {}, false, false};
    if (rt) {
        n.rect[0] = rt->anchorMin;
        n.rect[1] = rt->anchorMax;
        n.rect[2] = rt->pivot;
        n.rect[3] = rt->sizeDelta;
        n.rect[4] = rt->anchoredPosition;
    }
    if (canvas) n.rect[0] = canvas->referenceResolution;
    n.raycast = image && image->raycastTarget;
    n.hasText = text && !text->text.empty();
    return n;
}

bool UiLayout::same(const Node& n, const GameObject& o) {
    // Read in place, cheapest first: this runs for every laid-out object on every check.
    if (n.active != o.activeSelf() || n.children != o.children().size() || !(n.scale == o.localScale()))
        return false;
    // As stateOf records them: a canvas's reference resolution in the first place.
    if (const RectTransform* rt = n.rt)
        if ((!n.canvas && !(n.rect[0] == rt->anchorMin)) || !(n.rect[1] == rt->anchorMax) ||
            !(n.rect[2] == rt->pivot) || !(n.rect[3] == rt->sizeDelta) ||
            !(n.rect[4] == rt->anchoredPosition))
            return false;
    if (n.canvas && !(n.rect[0] == n.canvas->referenceResolution)) return false;
    return n.raycast == (n.image && n.image->raycastTarget) && n.hasText == (n.text && !n.text->text.empty());
}

bool UiLayout::unchanged() const {
    // The nodes were recorded in this walk's order; a component the record names is alive, since its
    // destruction would have marked the layout changed.
    size_t i = 0;
    bool ok = true;
    auto walk = [&](auto& self, GameObject& o) -> void {
        if (!ok) return;
        if (i >= nodes_.size() || nodes_[i].object != &o) {
            ok = false;
            return;
        }
        const Node& was = nodes_[i++];
        if (!same(was, o)) {
            ok = false;
            return;
        }
        if (!was.active) return;
        for (GameObject* ch : o.children())
            self(self, *ch);
    };
    for (GameObject* co : canvases_)
        walk(walk, *co);
    return ok && i == nodes_.size();
}

void UiLayout::ensure(Scene& scene, Vec2 screen) {
    if (changed_ || !laidOut_) {
        layout(scene, screen);
        return;
    }
    if (!(screen == screen_) || !unchanged()) layout(canvases_, screen);
}

void UiLayout::ensure(const std::vector<GameObject*>& canvases, Vec2 screen) {
    if (changed_ || !laidOut_ || canvases != canvases_ || !(screen == screen_) || !unchanged())
        layout(canvases, screen);
}

void UiLayout::layout(Scene& scene, Vec2 screen) {
    std::vector<GameObject*> found;
    findCanvases(scene, found);
    layout(found, screen);
}

void UiLayout::layout(const std::vector<GameObject*>& canvases, Vec2 screen) {
    if (&canvases != &canvases_) canvases_ = canvases;
    items_.clear();
    hits_.clear();
    nodes_.clear();
    changed_ = false;
    laidOut_ = true;
    screen_ = screen;
    ++layouts_;
    // Arrangers first, for every canvas: one may place controls under another canvas.
    for (GameObject* co : canvases_)
        if (Canvas* canvas = enabledCanvas(*co)) {
            const float cs = Canvas::scaleFor(canvas->referenceResolution, screen, pixelsPerDp_, uiScale_);
            UiArea area{{screen.x / cs, screen.y / cs},
                        safe_.top / cs,
                        safe_.right / cs,
                        safe_.bottom / cs,
                        safe_.left / cs,
                        cs,
                        pixelsPerDp_};
            for (Component* c : co->components())
                if (auto* a = dynamic_cast<UiArranger*>(c); a && c->enabled()) a->arrangeUi(area);
        }
    for (GameObject* co : canvases_) {
        Canvas* canvas = enabledCanvas(*co);
        RectTransform* crt = co->getComponent<RectTransform>();
        nodes_.push_back(stateOf(*co, nullptr, nullptr, nullptr, canvas));
        if (!canvas) continue;
        float cs = Canvas::scaleFor(canvas->referenceResolution, screen, pixelsPerDp_, uiScale_);
        canvas->scale_ = cs;
        Frame root;
        root.size = {screen.x / cs, screen.y / cs};
        root.canvasScale = cs;
        root.screenH = screen.y;
        if (auto* rt = crt) {
            rt->size_ = root.size;
            rt->screenRect_ = {0, 0, screen.x, screen.y};
        }
        UIButton* enclosing = nullptr;
        if (UIButton* b = co->getComponent<UIButton>(); b && b->enabled()) enclosing = b;
        for (GameObject* ch : co->children())
            layoutNode(*ch, root, enclosing);
    }
}

void UiLayout::layoutNode(GameObject& o, const Frame& parent, UIButton* enclosing) {
    if (!o.activeSelf()) {
        nodes_.push_back(stateOf(o, nullptr, nullptr, nullptr, nullptr));
        return;
    }
    // A canvas inside a canvas starts afresh: it covers the window and fits its own reference
    // resolution, so one part of a screen can scale differently (a panel that stays large on a
    // portrait phone) while keeping its place in the drawing and input order.
    if (Canvas* nested = enabledCanvas(o)) {
        RectTransform* nrt = o.getComponent<RectTransform>();
        nodes_.push_back(stateOf(o, nrt, nullptr, nullptr, nested));
        float cs = Canvas::scaleFor(nested->referenceResolution, screen_, pixelsPerDp_, uiScale_);
        nested->scale_ = cs;
        Frame root;
        root.size = {screen_.x / cs, screen_.y / cs};
        root.canvasScale = cs;
        root.screenH = parent.screenH;
        if (nrt) {
            nrt->size_ = root.size;
            nrt->screenRect_ = {0, 0, screen_.x, screen_.y};
        }
        for (GameObject* ch : o.children())
            layoutNode(*ch, root, enclosing);
        return;
    }
    Frame f;
    f.canvasScale = parent.canvasScale;
    f.screenH = parent.screenH;
    Vec2 size = parent.size, pivot{0.5f, 0.5f}, pivotPos = parent.size * 0.5f;
    RectTransform* rt = o.getComponent<RectTransform>();
    if (rt) {
        Vec2 a0{rt->anchorMin.x * parent.size.x, rt->anchorMin.y * parent.size.y};
        Vec2 a1{rt->anchorMax.x * parent.size.x, rt->anchorMax.y * parent.size.y};
        pivot = rt->pivot;
        size = {a1.x - a0.x + rt->sizeDelta.x, a1.y - a0.y + rt->sizeDelta.y};
        Vec2 ref{a0.x + (a1.x - a0.x) * pivot.x, a0.y + (a1.y - a0.y) * pivot.y};
        pivotPos = ref + rt->anchoredPosition;
    }
    Vec3 ls = o.localScale();
    Vec2 s{ls.x, ls.y};
    f.size = size;
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    Vec2 local{pivotPos.x - s.x * pivot.x * size.x, pivotPos.y - s.y * pivot.y * size.y};
    f.origin = {parent.origin.x + parent.scale.x * local.x, parent.origin.y + parent.scale.y * local.y};

    // To screen pixels, origin top left.
    float cs = f.canvasScale;
    float x0 = f.origin.x * cs, x1 = (f.origin.x + f.scale.x * size.x) * cs;
    float y0 = f.screenH - f.origin.y * cs, y1 = f.screenH - (f.origin.y + f.scale.y * size.y) * cs;
    ScreenRect r{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    bool flipX = f.scale.x < 0, flipY = f.scale.y < 0;
    if (rt) {
        rt->screenRect_ = r;
        rt->size_ = size;
    }

    UIButton* button = nullptr;
    UIImage* image = nullptr;
    UIText* text = nullptr;
    for (Component* c : o.components()) {
        if (!button) button = componentAs<UIButton>(c);
        if (!image) image = componentAs<UIImage>(c);
        if (!text) text = componentAs<UIText>(c);
    }
    nodes_.push_back(stateOf(o, rt, image, text, nullptr));
    if (button && button->enabled()) {
        enclosing = button;
        hits_.push_back({r, button, false});
    }
    Vec2 nodeScale{std::fabs(f.scale.x) * cs, std::fabs(f.scale.y) * cs};
    if (image && image->enabled()) {
        if (image->raycastTarget) hits_.push_back({r, enclosing, true});
        items_.push_back({UiItem::Image, image, r, nodeScale, cs, flipX, flipY,
                          button && button->enabled() ? button : nullptr});
    }
    if (text && text->enabled() && !text->text.empty())
        items_.push_back({UiItem::Text, text, r, nodeScale, cs, flipX, flipY, nullptr});
    for (GameObject* ch : o.children())
        layoutNode(*ch, f, enclosing);
}

const UiHit* UiLayout::hitAt(Vec2 p) const {
    if (hitLayout_ == layouts_ && p == hitPoint_) return hit_;
    hit_ = nullptr;
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->rect.contains(p)) {
            hit_ = &*it;
            break;
        }
    hitPoint_ = p;
    hitLayout_ = layouts_;
    return hit_;
}

UIButton* UiLayout::buttonAt(Vec2 p) const {
    const UiHit* h = hitAt(p);
    return h && h->button && h->button->interactable && h->button->isActiveAndEnabled() ? h->button : nullptr;
}

bool UiLayout::blocksAt(Vec2 p) const {
    // Any rect that takes presses keeps them from the world: a button, or a picture that is a
    // raycast target (a panel's background, a full-screen ad) even with no button on it.
    const UiHit* h = hitAt(p);
    return h && (h->image || buttonAt(p));
}

std::optional<Vec2> UiLayout::centerOf(GameObject& o) const {
    auto* rt = o.getComponent<RectTransform>();
    if (!rt || !o.activeInHierarchy()) return std::nullopt;
    // Only a rect under an active canvas has a place on screen.
    for (GameObject* p = &o; p; p = p->parent())
        if (std::find(canvases_.begin(), canvases_.end(), p) != canvases_.end())
            return rt->screenRect().center();
    return std::nullopt;
}

} // namespace sb
