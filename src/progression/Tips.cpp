#include "progression/Tips.h"

#include <algorithm>
#include <cmath>

#include "base/SettingsKeys.h"
#include "base/Texts.h"
#include "core/Display.h"
#include "figure/Stick.h"
#include "manipulation/StickPress.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "sandbox/KillCam.h"

namespace stickbox {

using namespace sb;

namespace {

/// The explosives set off from a button, each with its stored keys: the tip over it was shown, and
/// its button was used.
struct Explosive {
    /// The template the item is cloned from.
    const char* kind;
    Display::Detonation Display::*detonation;
    const char* tipKey;
    const char* buttonKey;
};
constexpr Explosive kExplosives[] = {
    {"kasikara", &Display::kasikara, "tip.kasikara", "tip.kasikaraButton"},
    {"granata", &Display::granata, "tip.granata", "tip.granataButton"},
    {"c4", &Display::c4, "tip.c4", "tip.c4Button"},
    {"smokeGranate", &Display::smoke, "tip.smokeGranate", "tip.smokeGranateButton"},
};

// A drag counts once a held figure part has been carried this far.
constexpr float kDragDistance = 0.75f;
// The item tip goes by itself after this long, if the item was never tapped.
constexpr float kItemTipSeconds = 8;
// World units between the head (or the item) and the point a tip stands above.
constexpr float kAboveHead = 1.1f;
constexpr float kAboveItem = 0.7f;
// World units kept clear round the figure's parts and the item a tip points at.
constexpr float kAroundBody = 0.45f;
// Screen pixels between a tip and what it points at, and a tip and the screen's edge.
constexpr float kGap = 12;
constexpr float kMargin = 8;

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Set only when it differs: a tip shown every frame would make a new string every frame.
void setTextIfNew(UIText& t, std::string_view s) {
    if (t.text != s) t.setText(std::string(s));
}

} // namespace

void Tips::start() {
    Settings& st = engine().settings();
    // Only the first play leads through the loop; from the next start on the game explains no more.
    tour = st.getInt(kFirstRunKey, 0) == 0;
    if (tour) st.setInt(kFirstRunKey, 1);
    hide(tip);
    hide(itemTip);
}

void Tips::update(float dt) {
    Display* d = Display::of(scene());
    if (!d) return;
    // A replay shows the past: no tips over it.
    if (auto* cam = gameObject().getComponent<KillCam>(); cam && cam->replaying) {
        hide(tip);
        hide(itemTip);
        return;
    }
    followExplosives(*d, dt);
    followTour(*d, dt);
}

void Tips::followTour(Display& d, float dt) {
    (void)dt;
    GameObject* body = d.stickBody.get();
    GameObject* root = body ? body->parent() : nullptr;
    Stick* stick = root ? root->getComponent<Stick>() : nullptr;
    const int cash = d.cash();
    if (!tour) {
        hide(tip);
        return;
    }
    // What the player has done, whatever tip shows.
    if (stick) {
        if (punchesAtStart_ < 0 || stick->punches < punchesAtStart_) punchesAtStart_ = stick->punches;
        if (stick->punches > punchesAtStart_) punched_ = true;
        GameObject* heldNow = nullptr;
        for (GameObject* part : root->children())
            if (auto* sp = part->getComponent<StickPress>(); sp && sp->press) heldNow = part;
        if (heldNow != held_.get()) {
            held_ = heldNow;
            if (heldNow) heldFrom_ = heldNow->position().xy();
        } else if (heldNow && (heldNow->position().xy() - heldFrom_).length() >= kDragDistance) {
            dragged_ = true;
        }
    }
    const bool giftUp = d.giftUI && d.giftUI->activeInHierarchy();
    if (giftUp) giftSeen_ = true;
    if (giftSeen_ && !giftUp) gifted_ = true;
    if (lastCash_ >= 0 && cash < lastCash_) bought_ = true; // only a purchase lowers the cash
    lastCash_ = cash;

    // The next tip: the gift while its panel shows, the shop once a gift is in hand.
    const char* key = nullptr;
    bool onFigure = false; // the tip stands over the figure
    Vec2 anchor;
    Camera* cam = scene().mainCamera();
    if (giftUp && !gifted_) {
        key = "hint.gift";
        if (GameObject* next = nextButton.get())
            if (auto* rt = next->getComponent<RectTransform>()) anchor = rt->screenRect().center();
    } else if (!giftUp && !dragged_ && stick && stick->stay) {
        key = "hint.drag";
        onFigure = true;
    } else if (!giftUp && !punched_ && stick && stick->stay) {
        key = "hint.punch";
        onFigure = true;
    } else if (!giftUp && gifted_ && !bought_) {
        key = "hint.shop";
        if (GameObject* inv = inventoryButton.get())
            if (auto* rt = inv->getComponent<RectTransform>()) anchor = rt->screenRect().center();
    }
    if (onFigure && cam && root)
        if (GameObject* head = root->child(0))
            anchor = cam->worldToScreen(head->position().xy() + Vec2{0, kAboveHead});
    if (dragged_ && punched_ && gifted_ && bought_) tour = false; // the loop is learnt
    if (!key) {
        hide(tip);
        return;
    }
    showTip(key, anchor);
}

void Tips::showTip(const char* key, Vec2 anchor) {
    GameObject* panel = tip.get();
    if (!panel) return;
    // Placed again every frame while it shows: nothing here allocates once it has shown.
    shown.assign(key + 5); // "hint.drag" -> "drag"
    if (UIText* t = tipText.get()) setTextIfNew(*t, text(engine(), key));
    others_.clear();
    if (GameObject* other = itemTip.get(); other && other->activeSelf())
        if (auto* rt = other->getComponent<RectTransform>()) others_.push_back(rt->screenRect());
    if (!place(*panel, anchor, others_)) shown.clear();
}

void Tips::followExplosives(Display& d, float dt) {
    Settings& st = engine().settings();
    // A new explosive of a kind that never had its tip: the tip stands over it.
    if (d.globalList.size() < itemsSeen_) itemsSeen_ = 0; // emptied (delete all, a load)
    for (; itemsSeen_ < d.globalList.size(); ++itemsSeen_) {
        GameObject* item = d.globalList[itemsSeen_].get();
        if (!item) continue;
        for (const Explosive& e : kExplosives)
            if (templateNameOf(*item) == e.kind && st.getInt(e.tipKey, 0) == 0) {
                st.setInt(e.tipKey, 1);
                itemFor_ = item;
                itemFor_seconds_ = 0;
                itemShown = e.kind;
            }
    }
    GameObject* item = itemFor_.get();
    if (item) {
        itemFor_seconds_ += dt;
        // Tapped (its button is up now), or left alone long enough: the tip has done its work.
        for (const Explosive& e : kExplosives)
            if (itemShown == e.kind && (d.*e.detonation).item.get() == item) item = nullptr;
        if (itemFor_seconds_ > kItemTipSeconds) item = nullptr;
    }
    Camera* cam = scene().mainCamera();
    if (!item || !cam || !itemTip) {
        itemFor_ = nullptr;
        itemShown.clear();
        hide(itemTip);
    } else {
        if (UIText* t = itemTipText.get()) setTextIfNew(*t, text(engine(), "hint.detonate"));
        if (!place(*itemTip, cam->worldToScreen(item->position().xy() + Vec2{0, kAboveItem}), {}))
            itemShown.clear();
    }

    // The ring round a detonation button that was never used: it pulses while the button shows.
    pulseTime_ += dt;
    for (size_t i = 0; i < std::size(kExplosives); ++i) {
        const Explosive& e = kExplosives[i];
        GameObject* button = (d.*e.detonation).button.get();
        GameObject* ring = button ? button->findChild("Pulse") : nullptr;
        auto* ui = button ? button->getComponent<UIButton>() : nullptr;
        if (!ring || !ui) continue;
        const bool up = button->activeInHierarchy() && st.getInt(e.buttonKey, 0) == 0;
        if (up && pulseClicks_[i] < 0) pulseClicks_[i] = ui->clickCount();
        if (up && ui->clickCount() > pulseClicks_[i]) {
            st.setInt(e.buttonKey, 1); // used: it needs no more pointing at
            pulseClicks_[i] = -1;
            ring->setActive(false);
            continue;
        }
        if (!up) {
            if (!button->activeInHierarchy()) pulseClicks_[i] = -1;
            ring->setActive(false);
            continue;
        }
        ring->setActive(true);
        // Grows out from the button and fades, once every 0.8 s.
        const float phase = std::fmod(pulseTime_, 0.8f) / 0.8f;
        ring->setLocalScale({1 + 0.35f * phase, 1 + 0.35f * phase, 1});
        if (auto* img = ring->getComponent<UIImage>()) img->color.a = 1 - phase;
    }
}

void Tips::obstacles(const GameObject& panel, std::vector<ScreenRect>& out) {
    // The enabled buttons of active objects, outside the panel (whose subtree is left out whole).
    auto walk = [&](auto& self, GameObject* o) -> void {
        if (!o->activeSelf() || o == &panel) return;
        if (auto* b = o->getComponent<UIButton>(); b && b->enabled())
            if (auto* rt = o->getComponent<RectTransform>(); rt && rt->screenRect().w > 0)
                out.push_back(rt->screenRect());
        for (GameObject* c : o->children())
            self(self, c);
    };
    for (GameObject* root : scene().roots())
        walk(walk, root);
    for (const ObjectRef& a : avoid)
        if (GameObject* o = a.get(); o && o->activeInHierarchy())
            if (auto* rt = o->getComponent<RectTransform>()) out.push_back(rt->screenRect());
    // Nor the figure, nor the item a tip points at: those are what the player presses next.
    Camera* cam = scene().mainCamera();
    Display* d = Display::of(scene());
    if (!cam || !d) return;
    auto around = [&](const std::vector<Vec2>& points) {
        if (points.empty()) return;
        Vec2 lo = points[0], hi = points[0];
        for (Vec2 q : points) {
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
        const Vec2 a = cam->worldToScreen({lo.x - kAroundBody, hi.y + kAroundBody});
        const Vec2 b = cam->worldToScreen({hi.x + kAroundBody, lo.y - kAroundBody});
        out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
    };
    parts_.clear();
    if (GameObject* body = d->stickBody.get(); body && body->parent())
        for (GameObject* part : body->parent()->children())
            parts_.push_back(part->position().xy());
    around(parts_);
    if (GameObject* item = itemFor_.get()) {
        parts_.assign(1, item->position().xy());
        around(parts_);
    }
}

bool Tips::place(GameObject& panel, Vec2 anchor, const std::vector<ScreenRect>& others) {
    auto* rt = panel.getComponent<RectTransform>();
    auto* canvas = gameObject().getComponent<Canvas>();
    if (!rt || !canvas || canvas->scaleFactor() <= 0) return false;
    const float scale = canvas->scaleFactor();
    const Vec2 screen = engine().screenSize();
    std::vector<ScreenRect>& blocked = blocked_;
    blocked.clear();
    obstacles(panel, blocked);
    blocked.insert(blocked.end(), others.begin(), others.end());
    // The bubble as the scene made it, else narrower and taller for a crowded screen (the gift
    // panel leaves only a column beside it on a wide screen).
    auto* home = &homeSizes_[&panel == tip.get() ? 0 : 1];
    if (home->x <= 0) *home = rt->sizeDelta;
    const Vec2 sizes[] = {*home, {home->x * 0.62f, home->y * 1.35f}};
    for (Vec2 refSize : sizes) {
        const Vec2 size = refSize * scale;
        // Above what it points at, below it, beside it; else the free place nearest to above
        // it, on a grid over the whole screen.
        std::vector<Vec2>& centres = centres_;
        centres.assign({
            {anchor.x, anchor.y - kGap - size.y / 2},
            {anchor.x, anchor.y + kGap + size.y / 2},
            {anchor.x - kGap - size.x / 2, anchor.y},
            {anchor.x + kGap + size.x / 2, anchor.y},
        });
        const Vec2 preferred = centres[0];
        std::vector<Vec2>& grid = grid_;
        grid.clear();
        constexpr int kSteps = 16;
        for (int i = 0; i <= kSteps; ++i)
            for (int j = 0; j <= kSteps; ++j)
                grid.push_back({screen.x * float(i) / kSteps, screen.y * float(j) / kSteps});
        std::sort(grid.begin(), grid.end(),
                  [&](Vec2 a, Vec2 b) { return (a - preferred).length() < (b - preferred).length(); });
        centres.insert(centres.end(), grid.begin(), grid.end());
        for (Vec2 c : centres) {
            c.x = std::clamp(c.x, kMargin + size.x / 2,
                             std::max(kMargin + size.x / 2, screen.x - kMargin - size.x / 2));
            c.y = std::clamp(c.y, kMargin + size.y / 2,
                             std::max(kMargin + size.y / 2, screen.y - kMargin - size.y / 2));
            const ScreenRect r{c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
            if (std::any_of(blocked.begin(), blocked.end(),
                            [&](const ScreenRect& b) { return overlaps(r, b); }))
                continue;
            // The panel hangs from the canvas's bottom-left corner, in reference pixels, y up.
            rt->anchorMin = rt->anchorMax = {0, 0};
            rt->pivot = {0.5f, 0.5f};
            rt->sizeDelta = refSize;
            rt->anchoredPosition = {c.x / scale, (screen.y - c.y) / scale};
            panel.setActive(true);
            return true;
        }
    }
    panel.setActive(false);
    return false;
}

void Tips::hide(ObjectRef& panel) {
    if (GameObject* p = panel.get(); p && p->activeSelf()) p->setActive(false);
    if (&panel == &tip) shown.clear();
}

void Tips::OnClickSkip() {
    tour = false;
    hide(tip);
}

void Tips::validate(std::vector<std::string>& problems) const {
    if (!tip || !tipText || !skipButton) problems.push_back("tip, tipText, skipButton: the first-run bubble");
    if (!itemTip || !itemTipText) problems.push_back("itemTip, itemTipText: the bubble over a new explosive");
    if (!gameObject().getComponent<Canvas>())
        problems.push_back("Tips belongs on a Canvas (it places its bubbles in the canvas's pixels)");
}

} // namespace stickbox

void stickbox::Tips::reflect(sb::TypeBuilder<Tips>& t) {
    t.field("tip", &Tips::tip)
        .field("tipText", &Tips::tipText)
        .field("skipButton", &Tips::skipButton)
        .field("itemTip", &Tips::itemTip)
        .field("itemTipText", &Tips::itemTipText)
        .field("inventoryButton", &Tips::inventoryButton)
        .field("nextButton", &Tips::nextButton)
        .field("avoid", &Tips::avoid)
        .field("shown", &Tips::shown)
        .field("itemShown", &Tips::itemShown)
        .field("tour", &Tips::tour)
        .handler("OnClickSkip", &Tips::OnClickSkip);
}
