#include "menu/PlayLayout.h"

#include <algorithm>
#include <cmath>

#include "core/Arena.h"
#include "core/CameraButton.h"
#include "menu/Admob.h"
#include "menu/PlayLayoutBoxes.h"
#include "platform/ads/SimulatedAdView.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"
#include "platform/render/UiLayout.h"

using namespace sb;

namespace stickbox {

using namespace playlayout;

void PlayLayout::arrangeUi(const UiArea& a) {
    // Roomy sizes first; a short screen (a small phone on its side) takes smaller ones, down to
    // the least hit size, until the open drawer clears the bottom bar.
    for (float k : {1.0f, 0.88f, 0.77f})
        if (arrangeAt(a, k) >= 0) return;
}

float PlayLayout::arrangeAt(const UiArea& a, float k) {
    const float least = Canvas::kMinHitUnits;
    auto sized = [&](float nominal) { return std::max(least, nominal * k); };
    const float W = a.size.x, H = a.size.y;
    const float L = a.left + margin, R = W - a.right - margin, B = a.bottom + margin;
    float T = H - a.top - margin;
    // A banner ad stands at the top of the screen: the top bar moves below it.
    if (bannerWas_) T -= SimulatedAdView::bannerUnits(a).y;
    const float width = R - L;
    const bool modal = adWas_ || shown(giftPanel) || shown(replay) || shown(kindWindow) || shown(savePanel);

    // Top bar: cash on the left, saves on the right, the watch-ad offer beside saves or below it.
    const float barH = sized(92);
    RectTransform* cash = rectOf(cashPlate);
    // The plate's own width, held a little narrower upright so the watch-ad offer fits beside it
    // (not its last laid-out width, which a narrow screen would have kept small for good).
    const bool tall = H > W;
    const float cashW = cash ? std::min(tall ? 190.0f : 260.0f, width - barH - gap) : 0;
    if (cash) put(cash, {L, T - barH * 0.5f - 40, cashW, 80});
    put(rectOf(saves), {R - barH, T - barH, barH, barH});
    float rightEdge = R - barH - gap, topBottom = T - barH;
    // Upright, a watch-ad offer with no room in the bar joins the offers' column at the right
    // instead of taking a row of its own under the bar (the drawer would reach the figure); on a
    // wide screen it goes there too where it alone keeps the tabs out of the bar.
    bool watchAdLow = false;
    if (RectTransform* wa = rectOf(watchAd); wa && shown(watchAd)) {
        const float w = std::clamp(rightEdge - (L + cashW + gap), 210.0f, 240.0f), h = 90;
        const float n = float(std::max<size_t>(buttonsOf(tabs.get(), false).size(), 1));
        auto tabsFit = [&](float free) { return (free - (n - 1) * 6) / n >= sized(96); };
        const float freeWithout = rightEdge - (L + cashW + gap);
        if (!tall && !tabsFit(freeWithout - w - gap) && tabsFit(freeWithout)) {
            watchAdLow = true;
        } else if (rightEdge - w >= L + cashW + gap) {
            put(wa, {rightEdge - w, T - barH * 0.5f - h * 0.5f, w, h});
            rightEdge -= w + gap;
        } else if (tall) {
            watchAdLow = true;
        } else {
            put(wa, {R - w, T - barH - gap - h, w, h});
            topBottom = T - barH - gap - h;
        }
    }

    // Bottom bar: the time bar and the toolbar side by side where they fit, else the toolbar on
    // the bottom row and the time bar above it; the item counter beside the time bar or above it.
    std::vector<GameObject*> tools = buttonsOf(toolbar.get(), false);
    std::vector<GameObject*> times = buttonsOf(timeBar.get(), false);
    const float toolS = sized(104), timeS = sized(84);
    auto rowWidth = [](size_t n, float s, float sp) { return float(n) * s + float(n > 0 ? n - 1 : 0) * sp; };
    auto layRow = [&](const ObjectRef& group, const std::vector<GameObject*>& buttons, Box box, float s) {
        put(rectOf(group), box);
        const float sp =
            buttons.size() > 1 ? (box.w - float(buttons.size()) * s) / float(buttons.size() - 1) : 0;
        for (size_t i = 0; i < buttons.size(); ++i)
            put(buttons[i]->getComponent<RectTransform>(), {float(i) * (s + sp), (box.h - s) * 0.5f, s, s});
    };
    // Compact sizes close the spacing up too.
    const float bgap = k < 1 ? 5 : gap;
    const float toolW = rowWidth(tools.size(), toolS, bgap), timeW = rowWidth(times.size(), timeS, bgap);
    const float countW = 170, countH = 52;
    float bottomTop = B; // the top of the bottom bar
    Box count;
    bool upright = false;
    float uprightTimeS = 0;
    if (timeW + toolW + 2 * bgap <= width) {
        const float toolX = std::clamp(W * 0.5f - toolW * 0.5f, L + timeW + 2 * bgap, R - toolW);
        layRow(toolbar, tools, {toolX, B, toolW, toolS}, toolS);
        layRow(timeBar, times, {L, B + (toolS - timeS) * 0.5f, timeW, timeS}, timeS);
        bottomTop = B + toolS;
        const float after = toolX + toolW + gap;
        if (R - after >= countW)
            count = {R - countW, B + (toolS - countH) * 0.5f, countW, countH};
        else
            count = {L, bottomTop + gap, countW, countH};
    } else if (const float s1 =
                   std::min(sized(92), (width - float(tools.size() - 1) * 5) / float(tools.size())),
               ts1 =
                   std::min(timeS, (width - least - gap - float(times.size() - 1) * 5) / float(times.size()));
               H > W && s1 >= least && ts1 >= least) {
        // Upright: the toolbar alone on the bottom row, over the ground below the floor; the time
        // bar goes up beside the drawer's arrow (placed with the drawer below).
        upright = true;
        uprightTimeS = ts1;
        // Low over the band of ground the upright arena shows below its floor.
        // Closer together where the row is tight (a large UI size on a small phone).
        const float sp = rowWidth(tools.size(), s1, bgap) <= width ? bgap : 5;
        const float w = rowWidth(tools.size(), s1, sp), yb = a.bottom + 6;
        layRow(toolbar, tools, {L + (width - w) * 0.5f, yb, w, s1}, s1);
        bottomTop = yb + s1;
        const float free = rightEdge - (L + cashW + gap);
        if (free >= 110)
            count = {L + cashW + gap, T - barH * 0.5f - countH * 0.5f, std::min(countW, free), countH};
    } else {
        // Narrow: the toolbar's buttons spread over the width, down to the least hit size.
        const float s = std::clamp((width - float(tools.size() - 1) * 4) / float(tools.size()), least, toolS);
        const float w = std::min(width, rowWidth(tools.size(), s, gap * 2));
        layRow(toolbar, tools, {L + (width - w) * 0.5f, B, w, s}, s);
        const float y2 = B + s + gap;
        const float ts =
            std::clamp((width - float(times.size() - 1) * gap) / float(times.size()), least, timeS);
        const float tw = rowWidth(times.size(), ts, gap);
        layRow(timeBar, times, {L, y2, tw, ts}, ts);
        bottomTop = y2 + ts;
        if (R - (L + tw + gap) >= countW)
            count = {R - countW, y2 + (ts - countH) * 0.5f, countW, countH};
        else
            count = {L, bottomTop + gap, countW, countH};
    }
    const float aboveBottom = (upright ? bottomTop : std::max(bottomTop, count.top())) + gap;

    // The drawer: tabs in the top bar's free middle where all seven fit at a good size, else in
    // rows of their own below it; then one page of slots; the arrow under the panel when open,
    // under the top bar when closed.
    RectTransform* inv = rectOf(inventory);
    CameraButton* arrow = toggle ? toggle->getComponent<CameraButton>() : nullptr;
    const bool open = arrow ? arrow->panelShown() : true;
    std::vector<GameObject*> tabButtons = buttonsOf(tabs.get(), false);
    const int tabCount = int(tabButtons.size());
    const float tabH = sized(84);
    float tabW = 120;
    bool tabsInBar = false;
    Grid tabGrid;
    // On its side the open drawer's arrow ends the tab row.
    const float tabRowW = width - (W > H ? 110 + gap : 0);
    {
        const float freeX0 = L + cashW + gap, freeW = rightEdge - freeX0;
        const float inBar = (freeW - float(tabCount - 1) * 6) / float(std::max(tabCount, 1));
        if (inBar >= sized(96)) {
            tabsInBar = true;
            tabW = std::min(120.0f, inBar);
            tabGrid.cols = tabCount;
            tabGrid.rows = 1;
            tabGrid.cell = tabW;
            tabGrid.width = rowWidth(size_t(tabCount), tabW, 6);
            tabGrid.height = tabH;
        } else {
            tabGrid = gridFor(tabCount, tabRowW, sized(88), 120, 6);
            // Rows of equal length: seven tabs go four and three rather than six and one.
            if (tabGrid.rows > 1) {
                tabGrid.cols = (tabCount + tabGrid.rows - 1) / tabGrid.rows;
                tabGrid.cell =
                    std::min(120.0f, (tabRowW - float(tabGrid.cols - 1) * 6) / float(tabGrid.cols));
                tabGrid.width = rowWidth(size_t(tabGrid.cols), tabGrid.cell, 6);
            }
            tabGrid.height = float(tabGrid.rows) * tabH + float(tabGrid.rows - 1) * 6;
        }
    }
    // Upright, the panel spans the safe width and its slots pack down to the least hit size, so a
    // page takes as few rows as it can and the drawer leaves the arena below it in view.
    const float panelW = upright ? W - a.left - a.right : std::min(width, 1060.0f);
    const float panelX = upright ? a.left : L + (width - panelW) * 0.5f;
    const float pad = upright ? 6 : 12, slotGap = upright ? 6 : gap;
    const float slotLeast = upright ? least : sized(96), slotMost = upright ? sized(104) : sized(120);
    const float tabsTop = tabsInBar ? T - (barH - tabH) * 0.5f : topBottom - gap;
    const float panelTop =
        tabsInBar ? std::min(topBottom, tabsTop - tabH) - gap : tabsTop - tabGrid.height - gap;
    const float tabsX = tabsInBar ? L + cashW + gap : L + (tabRowW - tabGrid.width) * 0.5f;
    // Tab rects in canvas units, for the tabs and for each page's mark over its tab.
    std::vector<Box> tabBoxes;
    for (int i = 0; i < tabCount; ++i) {
        const int row = i / tabGrid.cols, col = i % tabGrid.cols;
        tabBoxes.push_back({tabsX + float(col) * (tabGrid.cell + 6),
                            tabsTop - float(row + 1) * tabH - float(row) * 6, tabGrid.cell, tabH});
    }
    // The pages: the shown one decides the panel's height.
    float panelH = 0;
    for (const ObjectRef& page : pages) {
        std::vector<GameObject*> slots = buttonsOf(page.get(), false);
        Grid g = gridFor(int(slots.size()), panelW - 2 * pad, slotLeast, slotMost, slotGap, true);
        if (page && page->activeSelf()) panelH = g.height + 2 * pad;
    }
    if (panelH <= 0) panelH = 120 + 2 * pad;
    for (size_t p = 0; p < pages.size(); ++p) {
        GameObject* page = pages[p].get();
        if (!page) continue;
        if (auto* rt = page->getComponent<RectTransform>()) {
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            rt->pivot = {0.5f, 0.5f};
            rt->sizeDelta = {0, 0};
            rt->anchoredPosition = {0, 0};
        }
        std::vector<GameObject*> slots = buttonsOf(page, false);
        Grid g = gridFor(int(slots.size()), panelW - 2 * pad, slotLeast, slotMost, slotGap, true);
        flow(slots, g, {pad + (panelW - 2 * pad - g.width) * 0.5f, panelH - pad}, g.cell, slotGap, true);
        // The page's mark sits over its own tab (in the panel's units: from its bottom-left).
        if (p < tabBoxes.size())
            for (GameObject* c : page->children())
                if (c->name() == "TabMark") {
                    const Box& tb = tabBoxes[p];
                    put(c->getComponent<RectTransform>(),
                        {tb.x - panelX, tb.y - (panelTop - panelH), tb.w, tb.h});
                }
    }
    if (RectTransform* tabsRt = rectOf(tabs)) {
        // The tab row's rect covers the tabs, placed from the panel's bottom-left.
        const float x0 = tabsX, y0 = tabsTop - tabGrid.height;
        tabsRt->anchorMin = tabsRt->anchorMax = {0, 0};
        tabsRt->pivot = {0, 0};
        tabsRt->sizeDelta = {tabGrid.width, tabGrid.height};
        tabsRt->anchoredPosition = {x0 - panelX, y0 - (panelTop - panelH)};
        for (int i = 0; i < tabCount; ++i)
            put(tabButtons[size_t(i)]->getComponent<RectTransform>(),
                {tabBoxes[size_t(i)].x - x0, tabBoxes[size_t(i)].y - y0, tabBoxes[size_t(i)].w, tabH});
    }
    // The arrow: a finger-sized button, centred under the open panel's right end; under the top
    // bar's right end when closed.
    // Upright the arrow shares the time bar's row while the drawer is closed: narrower where tight.
    const float arrowW =
        upright ? std::clamp(width - rowWidth(times.size(), uprightTimeS, 5) - gap, least, 110.0f) : 110.0f;
    const Box arrowBox{0, 0, arrowW, least + 4};
    Box arrowOnCanvas; // where the arrow stands, in canvas units
    const float openY = panelTop, closedY = H + panelH + tabGrid.height + 2 * gap;
    if (inv) {
        inv->anchorMin = inv->anchorMax = {0, modal ? 4.0f : 0.0f};
        inv->pivot = {0, 1};
        inv->sizeDelta = {panelW, panelH};
        if (auto* anim = inventory->getComponent<Animator>()) {
            anim->setPositionKeys("fadeIn", {{0, panelX, closedY}, {0.25f, panelX, openY}});
            anim->setPositionKeys("fadeOut", {{0, panelX, openY}, {0.25f, panelX, closedY}});
            if (!anim->isPlaying()) inv->anchoredPosition = {panelX, open ? openY : closedY};
        } else {
            inv->anchoredPosition = {panelX, open ? openY : closedY};
        }
    }
    float drawerBottom = open ? panelTop - panelH : topBottom;
    if (RectTransform* t = rectOf(toggle)) {
        Box b = arrowBox;
        const bool arrowBesideTabs = !tabsInBar && a.size.x > a.size.y;
        // Upright, the open arrow takes the free cell that ends the last tab row.
        const bool arrowInTabs = upright && open && !tabsInBar && tabCount % tabGrid.cols != 0;
        if (arrowInTabs) {
            const int row = tabCount / tabGrid.cols, col = tabCount % tabGrid.cols;
            const float rowBottom = tabsTop - float(row + 1) * tabH - float(row) * 6;
            b.x = tabsX + float(col) * (tabGrid.cell + 6) + (tabGrid.cell - b.w) * 0.5f - panelX;
            b.y = rowBottom - (panelTop - panelH) + (tabH - b.h) * 0.5f;
        } else if (open && arrowBesideTabs) {
            // On its side the arrow ends the tab row, which saves the screen a row.
            b.x = panelW - b.w;
            b.y = panelH + gap + (tabGrid.height - b.h) * 0.5f;
        } else if (open) {
            b.x = panelW - b.w - pad;
            b.y = -b.h - gap * 0.5f;
        } else {
            // Closed, the panel waits above the screen; the arrow hangs under the top bar.
            b.x = (R - b.w) - panelX;
            b.y = (topBottom - gap - b.h) - (closedY - panelH);
        }
        putCentred(t, b);
        arrowOnCanvas = {b.x + panelX, b.y + (open ? openY : closedY) - panelH, b.w, b.h};
        drawerBottom = !open                            ? topBottom - gap - b.h
                       : arrowBesideTabs || arrowInTabs ? panelTop - panelH
                                                        : panelTop - panelH - b.h - gap;
        if (upright) {
            // The time bar on the arrow's row, at its left; the counter under it when the top
            // bar had no room.
            const float rowY = !open ? topBottom - gap - b.h : panelTop - panelH - gap * 0.5f - b.h;
            // Closely spaced: the row holds the arrow too while the drawer is closed.
            const float tw = rowWidth(times.size(), uprightTimeS, 5);
            layRow(timeBar, times, {L, rowY + (b.h - uprightTimeS) * 0.5f, tw, uprightTimeS}, uprightTimeS);
            drawerBottom = std::min(drawerBottom, rowY + (b.h - uprightTimeS) * 0.5f);
            // The counter beside the time bar where the row has room, else under it.
            const float rowRight = arrowInTabs ? R : R - b.w - gap, cx = L + tw + gap;
            if (count.w <= 0 && rowRight - cx >= 110)
                count = {cx, rowY + (b.h - countH) * 0.5f, std::min(countW, rowRight - cx), countH};
            if (count.w <= 0) {
                count = {L, drawerBottom - gap - countH, countW, countH};
                drawerBottom = count.y;
            }
        }
    }
    put(rectOf(itemCount), count);

    // Right column above the bottom bar: the Continue offer, then the detonation buttons, in
    // columns that wrap leftwards before they reach the drawer.
    float colTop = modal ? T : drawerBottom - gap;
    float offersNeed = 0; // the room the offers need between the drawer and the bottom bar
    float y = aboveBottom;
    // The Continue offer, and above it the offer of a sandbox shared as a link; beside it, to the
    // left, where the column would reach the drawer. Upright they stay narrow, clear of the
    // figure in the middle.
    {
        const float w = std::min(upright ? 0.4f * width : 260.0f, width);
        const float h = std::clamp(colTop - aboveBottom, least + 4, 92.0f);
        const int offers = int(shown(continueButton)) + int(shown(sharedOffer));
        const float barFree = rightEdge - gap - (L + cashW + gap);
        // A short wide screen has no room between the drawer and the bottom bar: the offers go to
        // the top bar's free middle (the tabs are in a row of their own then).
        const bool inBar = !upright && (!tabsInBar || !open) && offers > 0 && colTop - aboveBottom < h &&
                           (barFree - float(offers - 1) * gap) / float(offers) >= 170;
        if (offers > 0 && !inBar) offersNeed = upright ? float(offers) * (h + gap) : h + gap;
        const float bw = inBar ? std::min(260.0f, (barFree - float(offers - 1) * gap) / float(offers)) : w;
        float ox = inBar ? L + cashW + gap : R - w, top = y;
        if (watchAdLow && !upright) {
            // Wide: on the arrow's row, left of it (the row is the drawer's anyway).
            const Box& ab = arrowOnCanvas;
            put(rectOf(watchAd), {ab.x - gap - 240, ab.y + (ab.h - 90) * 0.5f, 240, 90});
        } else if (watchAdLow) {
            put(rectOf(watchAd), {R - w, modal ? H * 4 : y, w, least});
            y += least + gap;
            top = y;
            offersNeed += least + gap;
        }
        for (const ObjectRef* offer : {&continueButton, &sharedOffer})
            if (RectTransform* c = rectOf(*offer)) {
                if (modal) {
                    // Under a modal panel the offers wait off screen, as the drawer does.
                    put(c, {ox, H * 4, w, h});
                    continue;
                }
                if (inBar) {
                    put(c, {ox, T - barH * 0.5f - std::min(h, barH) * 0.5f, bw, std::min(h, barH)});
                    if (shown(*offer)) ox += bw + gap;
                    continue;
                }
                if (!upright && y + h > colTop && y > aboveBottom) {
                    y = aboveBottom;
                    ox -= w + gap;
                }
                put(c, {ox, y, w, h});
                if (shown(*offer)) {
                    y += h + gap;
                    top = std::max(top, y);
                }
            }
        y = top;
    }
    // The line on sharing: under the top bar, where the saves panel leaves it in view.
    put(rectOf(shareNotice), {L, topBottom - gap - 40, width, 40});
    const float attackS = std::clamp((colTop - y - 3 * gap) / 4, least + 8, 120.0f);
    float x = R - attackS;
    float cy = y;
    for (const ObjectRef& o : attacks) {
        RectTransform* rt = rectOf(o);
        if (!rt) continue;
        if (cy + attackS > colTop && cy > y) {
            cy = y;
            x -= attackS + gap;
        }
        put(rt, {x, cy, attackS, attackS});
        if (shown(o)) cy += attackS + gap;
    }

    // The promo picture at the left edge of the free play area: above the bottom bar on a wide
    // screen, under the drawer held upright (the floor and the bin are the figure's there). It
    // shrinks to the room it has, never over a control.
    if (RectTransform* pr = rectOf(promo)) {
        const Vec2 full = promoSize;
        const float roomTop = (modal ? T : drawerBottom) - gap, roomBottom = aboveBottom;
        const float kp = std::min(
            {1.0f, (upright ? 0.42f * width : 0.3f * width) / full.x, (roomTop - roomBottom - 4) / full.y});
        // Never smaller than its frame takes a finger; with no room for that it waits off screen.
        const bool room = kp >= promoLeast;
        const float px = L + 4, py = !room ? H * 4 : upright ? roomTop - full.y * kp : roomBottom + 4;
        pr->anchorMin = pr->anchorMax = {0, 0};
        pr->pivot = {0, 0};
        pr->sizeDelta = full;
        promo->setLocalScale({std::max(kp, promoLeast), std::max(kp, promoLeast), 1});
        if (auto* anim = promo->getComponent<Animator>()) {
            // The pop-in slides from off the left edge to its place, with a little overshoot.
            anim->setPositionKeys(
                "go", {{0, -full.x - 28, py}, {0.22f, px + 12, py}, {0.32f, px - 4, py}, {0.4f, px, py}});
            if (!anim->isPlaying()) pr->anchoredPosition = {px, py};
        } else {
            pr->anchoredPosition = {px, py};
        }
    }

    // Modal panels fit the screen, and a veil beneath each takes the presses around it.
    const Box whole{0, 0, W, H}, none{0, 0, 0, 0};
    put(rectOf(giftVeil), shown(giftPanel) ? whole : none);
    put(rectOf(saveVeil), shown(savePanel) ? whole : none);
    if (RectTransform* g = rectOf(giftPanel)) {
        // High on the screen, under the top bar: the fallen figure lies below it. Next on the
        // bottom row, with Replay or Share beside it; with both, those two get a row of their own
        // above Next, so each keeps room for its label.
        GameObject* panel = giftPanel.get();
        std::vector<GameObject*> extra;
        for (const char* n : {"Replay", "ShareClip"})
            if (GameObject* b = panel->findChild(n); b && b->activeSelf()) extra.push_back(b);
        GameObject* next = panel->findChild("Next");
        const float w = std::min(520.0f, width);
        // Three to a row leave a narrow panel's labels too little room: Replay and Share then take
        // a row of their own above Next.
        const bool twoRows = extra.size() > 1 && (w - 4 * 12) / 3 < 150;
        const float h = twoRows ? 382 : 280;
        g->anchorMin = g->anchorMax = {0, 0};
        g->pivot = {0.5f, 0.5f};
        g->sizeDelta = {w, h};
        // On a short screen it rises over the top bar (the veil covers that anyway).
        g->anchoredPosition = {L + width * 0.5f, std::max(B + h * 0.5f, topBottom - 4 - h * 0.5f)};
        // The buttons' labels beside their icons take what the row leaves them.
        auto layButtons = [&](const std::vector<GameObject*>& row, float y) {
            const float bw = row.size() > 1 ? (w - float(row.size() + 1) * 12) / float(row.size())
                                            : std::min(260.0f, w - 36);
            float bx = row.size() > 1 ? 12 : (w - bw) * 0.5f;
            for (GameObject* b : row) {
                put(b->getComponent<RectTransform>(), {bx, y, bw, 92});
                if (b != next)
                    if (GameObject* label = b->findChild("Label"))
                        if (auto* lr = label->getComponent<RectTransform>()) {
                            lr->anchorMin = {0, 0};
                            lr->anchorMax = {1, 1};
                            lr->pivot = {0.5f, 0.5f};
                            lr->sizeDelta = {-64, -16};
                            lr->anchoredPosition = {26, 2};
                            // Three to a row, the labels ask for a smaller size to begin with.
                            if (auto* t = label->getComponent<UIText>())
                                t->fontSize = row.size() > 2 ? 22 : 28;
                        }
                bx += bw + 12;
            }
        };
        if (twoRows) {
            layButtons(extra, 14 + 92 + 10);
            if (next) layButtons({next}, 14);
        } else {
            std::vector<GameObject*> row = extra;
            if (next) row.push_back(next);
            layButtons(row, 14);
        }
        if (GameObject* coin = panel->findChild("Coin"))
            putCentred(coin->getComponent<RectTransform>(), {w * 0.5f - 110, h - 165, 60, 60});
        if (GameObject* amount = panel->findChild("Amount"))
            putCentred(amount->getComponent<RectTransform>(), {w * 0.5f - 45, h - 175, 150, 80});
        if (GameObject* title = panel->findChild("Title")) {
            if (auto* tr = title->getComponent<RectTransform>()) {
                tr->anchorMin = tr->anchorMax = {0.5f, 1};
                tr->pivot = {0.5f, 1};
                tr->sizeDelta = {std::min(440.0f, w - 40), 70};
                tr->anchoredPosition = {0, -16};
            }
        }
    }
    if (RectTransform* f = rectOf(kindFrame)) {
        const float w = std::min(800.0f, width);
        std::vector<GameObject*> cells = buttonsOf(kindGrid.get(), true);
        Grid g = gridFor(int(cells.size()), w - 48, 96, 96, 16);
        const float top = 126, bottom = 40;
        const float h = top + std::max(g.height, 100.0f) + bottom;
        f->anchorMin = f->anchorMax = {0, 0};
        f->pivot = {0.5f, 0.5f};
        f->sizeDelta = {w, h};
        f->anchoredPosition = {L + width * 0.5f, std::min((B + T) * 0.5f, T - h * 0.5f)};
        if (RectTransform* gr = rectOf(kindGrid)) {
            gr->anchorMin = gr->anchorMax = {0, 0};
            gr->pivot = {0, 0};
            gr->sizeDelta = {w, std::max(g.height, 100.0f)};
            gr->anchoredPosition = {0, bottom};
            flow(cells, g, {(w - g.width) * 0.5f, std::max(g.height, 100.0f)}, g.cell, 16);
        }
        if (GameObject* close = kindFrame->findChild("Close"))
            put(close->getComponent<RectTransform>(), {w - 12 - 88, h - 12 - 88, 88, 88});
        if (GameObject* title = kindFrame->findChild("Title"))
            put(title->getComponent<RectTransform>(), {24, h - 100, w - 24 - 112, 70});
    }
    if (RectTransform* s = rectOf(savePanel)) {
        // Three slot rows; a narrow screen puts each slot's buttons under its name.
        const float w = std::min(760.0f, width);
        const bool narrow = w < 640;
        const float head = 104, foot = 24;
        const float h = std::min(head + 3 * (narrow ? 170.0f : 112.0f) + 2 * gap + foot, T - B);
        const float rowH = std::min(narrow ? 170.0f : 112.0f, (h - head - foot - 2 * gap) / 3);
        s->anchorMin = s->anchorMax = {0, 0};
        s->pivot = {0.5f, 0.5f};
        s->sizeDelta = {w, h};
        s->anchoredPosition = {L + width * 0.5f, (B + T) * 0.5f};
        GameObject* panel = savePanel.get();
        if (GameObject* close = panel->findChild("Close"))
            put(close->getComponent<RectTransform>(), {w - 16 - 88, h - 16 - 88, 88, 88});
        float titleX = 24;
        if (GameObject* share = panel->findChild("Share")) {
            put(share->getComponent<RectTransform>(), {20, h - 16 - 84, 170, 84});
            titleX = 20 + 170 + gap;
        }
        if (GameObject* title = panel->findChild("Title"))
            put(title->getComponent<RectTransform>(), {titleX, h - 90, w - titleX - 120, 64});
        const float slotW = w - 40;
        for (int i = 0; i < 3; ++i) {
            GameObject* slot = panel->findChild("Slot" + std::to_string(i + 1));
            if (!slot) continue;
            const float sy = h - head - float(i + 1) * rowH - float(i) * gap;
            put(slot->getComponent<RectTransform>(), {20, sy, slotW, rowH});
            const float bw = narrow ? (slotW - 3 * 16) / 2 : 150, bh = std::min(84.0f, rowH - 6);
            GameObject* name = slot->findChild("Name");
            GameObject* detail = slot->findChild("Detail");
            GameObject* save = slot->findChild("Save");
            GameObject* load = slot->findChild("Load");
            if (narrow) {
                if (name) put(name->getComponent<RectTransform>(), {20, rowH - 50, slotW - 40, 40});
                if (detail) put(detail->getComponent<RectTransform>(), {20, rowH - 82, slotW - 40, 30});
                if (save) put(save->getComponent<RectTransform>(), {16, 10, bw, bh});
                if (load) put(load->getComponent<RectTransform>(), {slotW - 16 - bw, 10, bw, bh});
            } else {
                const float textW = slotW - 2 * bw - 3 * 16 - 20;
                if (name) put(name->getComponent<RectTransform>(), {24, rowH * 0.5f, textW, 40});
                if (detail) put(detail->getComponent<RectTransform>(), {24, rowH * 0.5f - 36, textW, 32});
                if (save)
                    put(save->getComponent<RectTransform>(),
                        {slotW - 2 * bw - 2 * 16, (rowH - bh) * 0.5f, bw, bh});
                if (load)
                    put(load->getComponent<RectTransform>(), {slotW - bw - 16, (rowH - bh) * 0.5f, bw, bh});
            }
        }
    }
    float room = drawerBottom - aboveBottom - offersNeed;
    // Upright the open drawer also keeps clear of the standing figure's place on the default view
    // (not on the view of the moment: a zoom must not change the UI's sizes).
    if (upright && open)
        if (Arena* arena = Arena::of(scene()); arena && arena->defaultViewShare(0) > 0)
            room = std::min(room, drawerBottom - H * arena->defaultViewShare(figureClear));
    return modal ? 0.0f : room;
}

void PlayLayout::update(float) {
    // A banner or a simulated full-screen ad that comes or goes is no change under this canvas: the
    // layout is told.
    Admob* ads = Admob::of(scene());
    const bool banner = ads && ads->bannerOnScreen();
    auto* sim = dynamic_cast<SimulatedAds*>(engine().ads());
    const bool ad = sim && (sim->showing(AdFormat::Interstitial) || sim->showing(AdFormat::Rewarded));
    if (banner != bannerWas_ || ad != adWas_) {
        bannerWas_ = banner;
        adWas_ = ad;
        UiLayout::of(scene()).markChanged();
    }
}

void PlayLayout::validate(std::vector<std::string>& problems) const {
    if (!inventory || !toolbar || !timeBar)
        problems.push_back("PlayLayout needs inventory, toolbar and timeBar");
}

} // namespace stickbox

void stickbox::PlayLayout::reflect(sb::TypeBuilder<PlayLayout>& t) {
    t.field("cashPlate", &PlayLayout::cashPlate)
        .field("saves", &PlayLayout::saves)
        .field("watchAd", &PlayLayout::watchAd)
        .field("itemCount", &PlayLayout::itemCount)
        .field("promo", &PlayLayout::promo)
        .field("promoSize", &PlayLayout::promoSize)
        .field("promoLeast", &PlayLayout::promoLeast)
        .range(0.1f, 1)
        .field("figureClear", &PlayLayout::figureClear)
        .range(0, 10)
        .field("inventory", &PlayLayout::inventory)
        .field("tabs", &PlayLayout::tabs)
        .field("toggle", &PlayLayout::toggle)
        .field("pages", &PlayLayout::pages)
        .field("timeBar", &PlayLayout::timeBar)
        .field("toolbar", &PlayLayout::toolbar)
        .field("attacks", &PlayLayout::attacks)
        .field("continueButton", &PlayLayout::continueButton)
        .field("sharedOffer", &PlayLayout::sharedOffer)
        .field("shareNotice", &PlayLayout::shareNotice)
        .field("giftPanel", &PlayLayout::giftPanel)
        .field("giftVeil", &PlayLayout::giftVeil)
        .field("replay", &PlayLayout::replay)
        .field("kindWindow", &PlayLayout::kindWindow)
        .field("kindFrame", &PlayLayout::kindFrame)
        .field("kindGrid", &PlayLayout::kindGrid)
        .field("savePanel", &PlayLayout::savePanel)
        .field("saveVeil", &PlayLayout::saveVeil);
}
