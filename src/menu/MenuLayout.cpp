#include "menu/MenuLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteRaster.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIImage.h"

using namespace sb;

namespace stickbox {

namespace {

// A rect in canvas units, from the bottom-left corner, y up.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float top() const { return y + h; }
    float right() const { return x + w; }
    float cx() const { return x + w * 0.5f; }
};

bool overlapX(const Box& a, const Box& b) {
    return a.x < b.right() && b.x < a.right();
}

RectTransform* rectOf(const ObjectRef& o) {
    return o ? o->getComponent<RectTransform>() : nullptr;
}

// Places a rect by its bottom-left corner inside its parent's rect (a canvas covers the screen).
void put(RectTransform* rt, Box b) {
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {std::max(b.w, 0.0f), std::max(b.h, 0.0f)};
    rt->anchoredPosition = {b.x, b.y};
}

void put(const ObjectRef& o, Box b) {
    put(rectOf(o), b);
}

// The backdrop's drawing (tools/art/menu.py): a 1280x720 frame in the middle of the picture, one
// pixel of it 1.0875 of the picture's pixels (75 to a world unit). The figure and the props are
// drawn in the frame's pixels too.
constexpr float kFrameWorld = 1.0875f / 75.0f;
constexpr Vec2 kFrameCentre{640, 360};
// The back hill's edge, in frame pixels from the top, where the figure stands.
float backHill(float frameX) {
    return 600 - 30 * std::sin(frameX / 210 + 0.6f);
}
// The figure's picture is clear this far in from its left side (its left hand), as a share of
// its width.
constexpr float kFigureSide = 0.22f;
// The figure's feet are this far up its picture, as a share of its height.
constexpr float kFeet = 12.0f / 330.0f;
// Props may grow this much past their drawn size where a tall screen has the room.
constexpr float kPropsMost = 1.25f;
// The title picture's letters leave this share of its width free at each side.
constexpr float kTitleSide = 66.0f / 900.0f;
// The title picture's height to its width.
constexpr float kTitleAspect = 166.0f / 680.0f;

// Canvas units and the world the camera shows: the canvas covers the view.
struct View {
    Vec2 lo;              // the world point at the canvas's bottom-left corner
    float perUnit = 0;    // world units per canvas unit
    Vec2 bgAt;            // the backdrop's centre
    float frameUnits = 0; // canvas units per frame pixel, at the backdrop's scale
    float bgScale = 1;
    Vec2 world(Vec2 c) const { return {lo.x + c.x * perUnit, lo.y + c.y * perUnit}; }
    float canvasY(float worldY) const { return perUnit > 0 ? (worldY - lo.y) / perUnit : 0; }
    // A rect of the backdrop's frame (pixels, y down) in canvas units.
    Box fromFrame(float x0, float y0, float x1, float y1) const {
        const float f = bgScale * kFrameWorld;
        const Vec2 lo{bgAt.x + (x0 - kFrameCentre.x) * f, bgAt.y - (y1 - kFrameCentre.y) * f};
        const float cx = perUnit > 0 ? (lo.x - this->lo.x) / perUnit : 0;
        return {cx, canvasY(lo.y), (x1 - x0) * frameUnits, (y1 - y0) * frameUnits};
    }
    // The hill's edge at canvas x, in canvas units.
    float hillAt(float x) const {
        const float f = bgScale * kFrameWorld;
        const float frameX = kFrameCentre.x + (world({x, 0}).x - bgAt.x) / f;
        return canvasY(bgAt.y - (backHill(frameX) + 6 - kFrameCentre.y) * f);
    }
};

const Sprite* spriteOf(const ObjectRef& o) {
    auto* sr = o ? o->getComponent<SpriteRenderer>() : nullptr;
    if (!sr || !sr->sprite || !measureSprite(*sr->sprite)) return nullptr;
    return sr->sprite.get();
}

// The art's size in canvas units when drawn at the backdrop's scale.
Vec2 drawnSize(const ObjectRef& o, const View& v) {
    const Sprite* s = spriteOf(o);
    return s ? Vec2{float(s->width) * v.frameUnits, float(s->height) * v.frameUnits} : Vec2{};
}

// Shows a world picture over `b` (canvas units); an empty box puts it away.
void showOver(const ObjectRef& o, Box b, const View& v) {
    const Sprite* s = spriteOf(o);
    if (!s || s->height <= 0) return;
    const Vec2 c = v.world({b.cx(), b.y + b.h * 0.5f});
    const float k = std::max(b.h, 0.0f) * v.perUnit / s->worldSize().y;
    o->setLocalPosition({c.x, c.y, o->localPosition().z});
    o->setLocalScale({k, k, 1});
}

// `size` made as large as `room` allows, never larger than `most` times drawn; placed at `anchor`
// in the room.
Box fit(Vec2 size, Box room, Vec2 anchor, float most = 1) {
    if (size.x <= 0 || size.y <= 0 || room.w <= 0 || room.h <= 0) return {room.x, room.y, 0, 0};
    const float k = std::min({most, room.w / size.x, room.h / size.y});
    const float w = size.x * k, h = size.y * k;
    return {room.x + (room.w - w) * anchor.x, room.y + (room.h - h) * anchor.y, w, h};
}

} // namespace

void MenuLayout::arrangeUi(const UiArea& a) {
    const float W = a.size.x, H = a.size.y;
    const float L = a.left + margin, R = W - a.right - margin, B = a.bottom + margin, T = H - a.top - margin;
    const bool tall = H > W;

    // The view, and the backdrop grown (never shrunk) to cover it whatever the shape.
    View v;
    Camera* cam = scene().mainCamera();
    const Vec2 half = cam ? cam->halfExtents() : Vec2{W * 0.5f, H * 0.5f};
    const Vec2 camAt = cam ? cam->gameObject().position().xy() : Vec2{};
    v.lo = {camAt.x - half.x, camAt.y - half.y};
    v.perUnit = H > 0 ? 2 * half.y / H : 0;
    if (const Sprite* bg = spriteOf(backdrop)) {
        v.bgAt = backdrop->position().xy();
        const Vec2 size = bg->worldSize();
        const float needX = 2 * (std::fabs(camAt.x - v.bgAt.x) + half.x) / size.x;
        const float needY = 2 * (std::fabs(camAt.y - v.bgAt.y) + half.y) / size.y;
        v.bgScale = std::max({1.0f, needX, needY});
        backdrop->setLocalScale({v.bgScale, v.bgScale, 1});
    }
    v.frameUnits = v.perUnit > 0 ? v.bgScale * kFrameWorld / v.perUnit : 0;

    // The gear and the sound switch in the bottom-right corner.
    // A little smaller upright, where the settings panel wants the height above them.
    const float cb = tall ? 100.0f : 110.0f, corner = tall ? 26.0f : 30.0f;
    const Box mode{W - a.right - corner - cb, a.bottom + corner, cb, cb};
    const Box gear{mode.x - 20 - cb, mode.y, cb, cb};
    put(modeButton, mode);
    put(settingsButton, gear);

    // The save notice right of the figure's place: beside the corner buttons where it has the
    // room, else above them (on more lines where it is narrow).
    Box notice;
    const float figureW = drawnSize(figure, v).x;
    const float figureRight =
        tall ? std::max(L, W * 0.3f - figureW * 0.5f) + figureW : W * 0.18f + figureW * 0.5f;
    const float noticeX = std::max(L, figureRight + gap);
    if (!tall && gear.x - gap - noticeX >= 280) {
        const float w = std::min(640.0f, gear.x - gap - noticeX), h = w >= 420 ? 64.0f : cb - 10;
        notice = {noticeX, gear.y + (cb - h) * 0.5f, w, h};
    } else if (R - noticeX >= 280) {
        const float w = std::min(640.0f, R - noticeX);
        notice = {R - w, mode.top() + 12, w, w >= 420 ? 64.0f : 96.0f};
    } else {
        const float w = std::min(640.0f, R - L);
        notice = {(W - w) * 0.5f, mode.top() + 12, w, 64};
    }
    put(saveNotice, notice);
    // Shown only when progress cannot be saved; the props then keep off it.
    const bool noticeShown = saveNotice && saveNotice->activeSelf();
    // Play keeps its place whether or not the notice shows; the pictures take its room while it
    // does not.
    const float clear = std::max(mode.top(), notice.top()) + gap;
    const float artClear = noticeShown ? clear : mode.top() + gap;

    // The title along the top, Play below it.
    Box title;
    title.w = std::min(680.0f, R - L);
    title.h = title.w * kTitleAspect;
    const float titleTop = T - std::min(58.0f, 0.06f * H);
    Box play{0, 0, 320, 120};
    float playCY;
    if (tall) {
        // Upright: Play a third of the way down from the title to the hill the figure stands on.
        const float low = std::max(clear, v.hillAt(W * 0.5f));
        playCY = titleTop - title.h - (titleTop - title.h - low) * 0.38f;
    } else {
        playCY = std::max(H * 0.5f - 60, clear + play.h * 0.5f);
    }
    play.y = std::max(playCY - play.h * 0.5f, clear);
    // A short screen: the title gives way down to two thirds of its height, then Play shrinks.
    if (titleTop - title.h < play.top() + gap) {
        title.h = std::max(titleTop - play.top() - gap, title.h * 0.66f);
        title.w = title.h / kTitleAspect;
        if (titleTop - title.h < play.top() + gap) {
            play.h = std::max(Canvas::kMinHitUnits, titleTop - title.h - gap - play.y);
            play.w = play.h * 320 / 120;
        }
    }
    play.x = (W - play.w) * 0.5f;
    title.x = (W - title.w) * 0.5f;
    title.y = titleTop - title.h;
    put(this->title, title);
    const Box letters{title.x + title.w * kTitleSide, title.y, title.w * (1 - 2 * kTitleSide), title.h};
    put(playButton, play);
    const float titleBottom = title.y;

    // The rays turn behind the title and Play.
    if (sunburst) {
        const Vec2 c = v.world({W * 0.5f, (play.top() + titleBottom) * 0.5f});
        sunburst->setLocalPosition({c.x, c.y, sunburst->localPosition().z});
        const float k = 1.6f * v.bgScale;
        sunburst->setLocalScale({k, k, 1});
    }

    // The figure stands on the hill, left of Play (wide) or below it (upright), and the props float
    // in the room left over, never over a control.
    const Vec2 figSize = drawnSize(figure, v);
    Box fig{0, 0, figSize.x, figSize.y};
    Box left, right;
    if (tall) {
        fig.x = std::max(L, W * 0.3f - fig.w * 0.5f);
        const float feet = v.hillAt(fig.cx());
        const float room = std::max(0.0f, play.y - gap - feet);
        if (fig.h > room) {
            fig.w *= room / fig.h;
            fig.h = room;
        }
        fig.y = feet - fig.h * kFeet;
        const float rx = std::max(fig.right(), play.x) + gap;
        right = fit(drawnSize(propsRight, v), {rx, artClear, R - rx, play.y - gap - artClear}, {0.5f, 0.5f},
                    kPropsMost);
        // Left of Play, or in the grass below the figure's feet, whichever shows them larger.
        const Vec2 ls = drawnSize(propsLeft, v);
        const float ly = std::max(fig.top(), play.y) + gap;
        const Box beside =
            fit(ls, {L, ly, play.x - gap - L, titleBottom - gap - ly}, {0.5f, 0.5f}, kPropsMost);
        const float grassTop = std::min(fig.y, noticeShown ? notice.y : fig.y) - gap;
        const Box grass = fit(ls, {L, B, gear.x - gap - L, grassTop - B}, {0.3f, 0.5f}, kPropsMost);
        left = grass.h > beside.h ? grass : beside;
    } else {
        fig.x = std::max(L, std::min(W * 0.18f - fig.w * 0.5f, play.x - gap - fig.w));
        const float feet = v.hillAt(fig.cx());
        const float roof = overlapX(fig, letters) ? titleBottom - gap : T;
        if (fig.top() > roof - feet) {
            const float h = std::max(0.0f, roof - feet);
            fig.w *= h / fig.h;
            fig.h = h;
        }
        fig.y = feet - fig.h * kFeet;
        const float low = noticeShown && notice.x < fig.x ? notice.top() + gap : B;
        left =
            fit(drawnSize(propsLeft, v),
                {L, low, std::min(fig.x + fig.w * kFigureSide, letters.x) - gap - L, T - low}, {0.5f, 0.6f});
        // Where the 16:9 menu has them, when that is clear of everything; else in the room left.
        const Box homeLeft = v.fromFrame(40, 30, 165, 460), homeRight = v.fromFrame(955, 120, 1240, 540);
        auto clearOfAll = [&](const Box& b) {
            const Box body{fig.x + fig.w * kFigureSide, fig.y, fig.w * (0.9f - kFigureSide), fig.h};
            const Box taken[] = {letters, play, gear, mode, body, noticeShown ? notice : Box{}};
            for (const Box& t : taken)
                if (t.w > 0 && overlapX(b, t) && b.y < t.top() && t.y < b.top()) return false;
            return b.x >= L && b.right() <= R && b.y >= B && b.top() <= T;
        };
        if (clearOfAll(homeLeft)) left = homeLeft;
        // Right of Play: beside the title or below it, whichever shows the props larger.
        const float rx = play.right() + gap;
        const Vec2 rs = drawnSize(propsRight, v);
        const Box below = fit(rs, {rx, artClear, R - rx, titleBottom - gap - artClear}, {1, 0.5f});
        const float bx = std::max(rx, letters.right() + gap);
        const Box beside = fit(rs, {bx, artClear, R - bx, T - artClear}, {0.5f, 0.5f});
        right = clearOfAll(homeRight) ? homeRight : beside.h >= below.h ? beside : below;
    }
    showOver(figure, fig, v);
    showOver(propsLeft, left, v);
    showOver(propsRight, right, v);

    arrangePanel(a, mode.top(), gear.x);
}

void MenuLayout::arrangePanel(const UiArea& a, float buttonsTop, float buttonsLeft) {
    RectTransform* prt = rectOf(panel);
    if (!prt || controls.empty()) return;
    const float W = a.size.x, H = a.size.y;
    const float L = a.left + margin, R = W - a.right - margin, B = a.bottom + margin, T = H - a.top - margin;
    const float least = Canvas::kMinHitUnits;
    const float pad = 20, head = 84, labelGap = 16, labelH = 32;
    const float headTop = 12;
    const int n = int(controls.size());
    auto rowGapOf = [](bool stacked) { return stacked ? 8.0f : 10.0f; };
    auto colGapOf = [](bool stacked) { return stacked ? 16.0f : 20.0f; };

    // A row is its label with the control beside it, or (stacked, where room is short) above it;
    // in one column or more, as many as the room takes.
    struct Plan {
        bool stacked = false;
        int cols = 1;
        float rowH = 0, labelW = 0, controlW = 0;
        float w = 0, h = 0;
    };
    auto plan = [&](bool stacked, int cols, float rowH, const Box& room) {
        Plan p{stacked, cols, rowH};
        const int rows = (n + cols - 1) / cols;
        const float cellH = stacked ? labelH + rowH : rowH;
        p.h = headTop + pad + head + gap + float(rows) * cellH + float(rows - 1) * rowGapOf(stacked);
        const float col = (room.w - 2 * pad - float(cols - 1) * colGapOf(stacked)) / float(cols);
        if (stacked) {
            p.controlW = p.labelW = std::min(col, 300.0f);
        } else {
            p.controlW = std::clamp(col - 170 - labelGap, 220.0f, 270.0f);
            p.labelW = std::min(300.0f, col - p.controlW - labelGap);
        }
        const float colW = stacked ? p.controlW : p.labelW + labelGap + p.controlW;
        p.w = 2 * pad + float(cols) * colW + float(cols - 1) * colGapOf(stacked);
        return p;
    };
    auto fits = [&](const Plan& p, const Box& room) {
        const float leastLabel = p.stacked ? 160 : 170;
        return p.h <= room.h && p.w <= room.w + 0.5f && p.labelW >= leastLabel;
    };
    // Above the corner buttons, else beside them, else over them (the panel's own close and the
    // veil beneath it then stand in for the gear).
    const Box rooms[] = {{L, buttonsTop + gap, R - L, T - buttonsTop - gap},
                         {L, B, buttonsLeft - gap - L, T - B},
                         {L, B, R - L, T - B}};
    Box room = rooms[2];
    Plan best = plan(true, 4, least, room);
    bool found = false;
    for (const Box& r : rooms) {
        for (int c = 1; c <= 2 && !found; ++c)
            for (float rh : {96.0f, 88.0f, least})
                if (Plan p = plan(false, c, rh, r); fits(p, r)) {
                    room = r, best = p, found = true;
                    break;
                }
        // Four columns before three: seven rows as 4 + 3, not 3 + 3 + 1.
        for (int c : {2, 4, 3})
            if (Plan p = plan(true, c, least, r); !found && fits(p, r)) room = r, best = p, found = true;
        if (found) break;
    }
    const int rows = (n + best.cols - 1) / best.cols;
    const float w = std::min(best.w, room.w), h = std::min(best.h, room.h);
    // Centred on the screen where that keeps it in its room, else in the room.
    const float x = std::clamp((W - w) * 0.5f, room.x, room.right() - w);
    put(prt, {x, room.y + (room.h - h) * 0.5f, w, h});
    // The card drawn nearer the panel's shape, so its corners stay round.
    if (auto* card = panel->getComponent<UIImage>()) {
        const SpritePtr& want = w > h * 1.3f ? cardWide : cardTall;
        if (want && card->sprite != want) card->setSprite(want);
    }

    // Inside the panel: the close button in its top-right corner, the title beside it.
    const float top = h;
    put(panelClose, {w - pad - head + 4, top - headTop - head, head, head});
    put(panelTitle, {pad + head + gap, top - headTop - head, w - 2 * (pad + head + gap), head});
    const float controlH = std::min(best.rowH, 88.0f);
    const float colW = best.stacked ? best.controlW : best.labelW + labelGap + best.controlW;
    const float cellH = best.stacked ? labelH + best.rowH : best.rowH;
    for (int i = 0; i < n; ++i) {
        const int col = i / rows, row = i % rows;
        const float x0 = pad + float(col) * (colW + colGapOf(best.stacked));
        const float y0 =
            top - headTop - head - gap - float(row + 1) * cellH - float(row) * rowGapOf(best.stacked);
        Box label{x0, y0, best.labelW, cellH}, c{x0 + best.labelW + labelGap, y0, best.controlW, controlH};
        if (best.stacked) {
            label = {x0, y0 + best.rowH, best.labelW, labelH};
            c = {x0, y0, best.controlW, controlH};
        }
        c.y += (best.rowH - controlH) * 0.5f;
        const ObjectRef& control = controls[size_t(i)];
        if (volumeDown && volumeUp && control && control.get() == volume.get()) {
            // The value between its two buttons, or on the label's line where they fill the row.
            const float bw = std::max(controlH, least);
            put(volumeDown, {c.x, c.y, bw, controlH});
            put(volumeUp, {c.right() - bw, c.y, bw, controlH});
            // Beside its label, the row's value takes room from the label before it leaves.
            if (const float short_ = 70 - (c.w - 2 * bw - 8); !best.stacked && short_ > 0) {
                c.x -= short_, c.w += short_, label.w -= short_;
                put(volumeDown, {c.x, c.y, bw, controlH});
            }
            if (c.w - 2 * bw - 8 >= 70) {
                c = {c.x + bw + 4, c.y, c.w - 2 * bw - 8, controlH};
            } else {
                c = {label.x + label.w * 0.62f, label.y, label.w * 0.38f, label.h};
                label.w *= 0.56f;
            }
        }
        if (size_t(i) < labels.size()) put(labels[size_t(i)], label);
        put(control, c);
    }
}

void MenuLayout::validate(std::vector<std::string>& problems) const {
    if (!title || !playButton || !settingsButton || !modeButton)
        problems.push_back("MenuLayout needs title, playButton, settingsButton and modeButton");
    if (!labels.empty() && labels.size() != controls.size())
        problems.push_back("labels: has " + std::to_string(labels.size()) +
                           " elements, expected one for each of the " + std::to_string(controls.size()) +
                           " controls");
}

} // namespace stickbox

void stickbox::MenuLayout::reflect(sb::TypeBuilder<MenuLayout>& t) {
    t.field("title", &MenuLayout::title)
        .field("playButton", &MenuLayout::playButton)
        .field("settingsButton", &MenuLayout::settingsButton)
        .field("modeButton", &MenuLayout::modeButton)
        .field("saveNotice", &MenuLayout::saveNotice)
        .field("backdrop", &MenuLayout::backdrop)
        .field("sunburst", &MenuLayout::sunburst)
        .field("figure", &MenuLayout::figure)
        .field("propsLeft", &MenuLayout::propsLeft)
        .field("propsRight", &MenuLayout::propsRight)
        .field("panel", &MenuLayout::panel)
        .field("panelTitle", &MenuLayout::panelTitle)
        .field("panelClose", &MenuLayout::panelClose)
        .field("volume", &MenuLayout::volume)
        .field("volumeDown", &MenuLayout::volumeDown)
        .field("volumeUp", &MenuLayout::volumeUp)
        .field("cardTall", &MenuLayout::cardTall)
        .field("cardWide", &MenuLayout::cardWide)
        .field("labels", &MenuLayout::labels)
        .field("controls", &MenuLayout::controls);
}
