#pragma once
// The play layout's building blocks: rects in canvas units, placing a control by its corner or its
// centre, the buttons of a group, and grids of cells that wrap into rows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIButton.h"

namespace stickbox::playlayout {

using sb::GameObject;
using sb::ObjectRef;
using sb::RectTransform;
using sb::UIButton;
using sb::Vec2;

// A rect in canvas units, from the bottom-left corner, y up.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float top() const { return y + h; }
    float right() const { return x + w; }
};

inline RectTransform* rectOf(const ObjectRef& o) {
    return o ? o->getComponent<RectTransform>() : nullptr;
}

inline bool shown(const ObjectRef& o) {
    return o && o->activeInHierarchy();
}

// Places a rect by its bottom-left corner inside its parent's rect (a canvas covers the screen).
inline void put(RectTransform* rt, Box b) {
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {b.w, b.h};
    rt->anchoredPosition = {b.x, b.y};
}

// The same about its centre, so a mirrored control (the drawer's arrow) stays in place.
inline void putCentred(RectTransform* rt, Box b) {
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {b.w, b.h};
    rt->anchoredPosition = {b.x + b.w * 0.5f, b.y + b.h * 0.5f};
}

// The children that take presses, in order: the buttons of a group or the slots of a page.
inline std::vector<GameObject*> buttonsOf(GameObject* parent, bool activeOnly) {
    std::vector<GameObject*> out;
    if (!parent) return out;
    for (GameObject* c : parent->children())
        if (c->getComponent<UIButton>() && c->getComponent<RectTransform>() &&
            (!activeOnly || c->activeSelf()))
            out.push_back(c);
    return out;
}

// A grid of `n` cells of `cell` units in `width`: how many fit on a row, and the cell size that
// spreads them (never below `least`, never above `most`).
struct Grid {
    int cols = 1, rows = 1;
    float cell = 0, width = 0, height = 0;
};

inline Grid gridFor(int n, float width, float least, float most, float spacing, bool balanced = false) {
    Grid g;
    n = std::max(n, 1);
    g.cols = std::clamp(int(std::floor((width + spacing) / (least + spacing))), 1, n);
    g.rows = (n + g.cols - 1) / g.cols;
    // Rows of equal length (eight go four and four rather than seven and one), the cells larger.
    if (balanced) g.cols = (n + g.rows - 1) / g.rows;
    g.cell = std::clamp((width - float(g.cols - 1) * spacing) / float(g.cols), least, most);
    g.width = float(g.cols) * g.cell + float(g.cols - 1) * spacing;
    g.height = float(g.rows) * g.cell + float(g.rows - 1) * spacing;
    return g;
}

// Lays `cells` out on `grid` inside a parent of `parentH` units, rows centred, from `origin` (the
// grid's top-left corner in the parent).
inline void flow(const std::vector<GameObject*>& cells, const Grid& g, Vec2 origin, float cellH,
                 float spacing, bool scaled = false) {
    const int n = int(cells.size());
    for (int i = 0; i < n; ++i) {
        const int row = i / g.cols, col = i % g.cols;
        const int inRow = std::min(g.cols, n - row * g.cols);
        const float rowW = float(inRow) * g.cell + float(inRow - 1) * spacing;
        const float x = origin.x + (g.width - rowW) * 0.5f + float(col) * (g.cell + spacing);
        const float y = origin.y - float(row + 1) * cellH - float(row) * spacing;
        RectTransform* rt = cells[size_t(i)]->getComponent<RectTransform>();
        if (scaled && rt && rt->sizeDelta.x > 0) {
            // Drawn for one size: the whole cell, its price tag and lock included, scales to fit.
            const float k = g.cell / rt->sizeDelta.x;
            cells[size_t(i)]->setLocalScale({k, k, 1});
            rt->anchorMin = rt->anchorMax = {0, 0};
            rt->pivot = {0, 0};
            rt->anchoredPosition = {x, y};
        } else {
            put(rt, {x, y, g.cell, cellH});
        }
    }
}

} // namespace stickbox::playlayout
