/*
 * Fills a window with one cell per kind of spawned item and removes every live item of the kind
 * that is tapped. Open shows the window and calls refresh, which counts the live items, sorts
 * their kinds and fills the cells; update calls it again when the total changes. A cell's index
 * travels as its button's argument to OnClickKind, which looks it up in kinds, so cells and kinds
 * must be filled in the same order. Cells are kept and reused between refreshes.
 */
#include "sandbox/ClearOneKind.h"

#include <algorithm>

#include "core/CreateInstance.h"
#include "core/Display.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "sandbox/Undo.h"

namespace stickbox {

using namespace sb;

namespace {
/// The template name an item was cloned from ("Pistol(Clone)" came from "Pistol"), else its name.
std::string kindOf(const GameObject& item) {
    return std::string(templateNameOf(item).value_or(item.name()));
}

/// Items of the list that are still there (not gone, not on their way out).
std::vector<GameObject*> liveItems(const Display& d) {
    // Items waiting for destruction are left out, so they are neither counted in a cell nor
    // removed a second time.
    std::vector<GameObject*> out;
    for (const ObjectRef& r : d.globalList)
        if (GameObject* o = r.get(); o && !o->destroyPending()) out.push_back(o);
    return out;
}
} // namespace

bool ClearOneKind::isOpen() const {
    return window && window->activeSelf();
}

void ClearOneKind::Open() {
    if (!window) return;
    window->setActive(true);
    refresh();
}

void ClearOneKind::OnClickClose() {
    if (window) window->setActive(false);
    kinds.clear();
    // No count equals -1, so if the window is activated without Open, the next update still fills
    // it.
    shownFor_ = -1;
}

int ClearOneKind::liveCount() const {
    const Display* d = Display::of(scene());
    return d ? int(liveItems(*d).size()) : 0;
}

void ClearOneKind::update(float) {
    // An item may explode or leave the world while the panel is open: the counts follow.
    if (isOpen() && liveCount() != shownFor_) refresh();
}

void ClearOneKind::refresh() {
    Display* d = Display::of(scene());
    if (!d) return;
    const std::vector<GameObject*> items = liveItems(*d);
    // Remembered for update, which would otherwise refresh every frame while the window is open.
    shownFor_ = int(items.size());

    // Kinds in inventory order, each with its slot's icon; a kind no slot spawns goes last.
    struct Kind {
        std::string name;
        int count = 0;
        SpritePtr icon;
        // SIZE_MAX means that no slot has matched yet, and it sorts such a kind behind all the
        // others.
        size_t order = SIZE_MAX;
    };
    std::vector<Kind> found;
    for (GameObject* item : items) {
        const std::string k = kindOf(*item);
        auto it = std::find_if(found.begin(), found.end(), [&](const Kind& x) { return x.name == k; });
        if (it == found.end()) {
            found.push_back({k, 0, nullptr, SIZE_MAX});
            // push_back may move the elements, so the iterator is taken anew.
            it = found.end() - 1;
        }
        ++it->count;
    }
    size_t order = 0;
    // The first slot that spawns a kind fixes its place and icon; later slots with the same item
    // name change nothing, because order is no longer SIZE_MAX.
    for (GameObject* o : scene().allObjects()) {
        auto* slot = o->getComponent<CreateInstance>();
        if (!slot || !slot->realItem) continue;
        ++order;
        for (Kind& k : found)
            if (k.order == SIZE_MAX && slot->realItem->name() == k.name) {
                k.order = order;
                if (GameObject* icon = o->findChild("Icon"))
                    if (auto* img = icon->getComponent<UIImage>()) k.icon = img->sprite;
            }
    }
    // The stable sort keeps kinds without a slot in the order in which their first items stand in
    // the list.
    std::stable_sort(found.begin(), found.end(),
                     [](const Kind& a, const Kind& b) { return a.order < b.order; });

    kinds.clear();
    // A column count below 1 counts as 1, since zero would divide by zero in the row sums.
    const int cols = std::max(1, columns);
    const int n = int(found.size());
    // Rounds up: 7 kinds in 3 columns give (7 + 2) / 3 = 3 rows. No kinds still give one row, so
    // the frame keeps that height.
    const int rows = std::max(1, (n + cols - 1) / cols);
    for (int i = 0; i < n; ++i) {
        // A cell is cloned only where none was made yet or the earlier one is gone.
        if (size_t(i) >= cells_.size() || !cells_[size_t(i)]) {
            if (!cellTemplate || !grid) break;
            GameObject* cell = scene().instantiate(*cellTemplate);
            cell->setName("Cell" + std::to_string(i));
            cell->setParent(grid.get());
            if (size_t(i) >= cells_.size()) cells_.resize(size_t(i) + 1);
            cells_[size_t(i)] = cell;
        }
        GameObject* cell = cells_[size_t(i)].get();
        const Kind& k = found[size_t(i)];
        kinds.push_back(k.name);
        // Centred rows, filled left to right and top to bottom.
        const int row = i / cols, col = i % cols;
        // With 7 kinds in 3 columns, the last row holds min(3, 7 - 6) = 1 cell, placed at x = 0. A
        // full row has its cells at -1, 0 and 1 times spacing.x, and the rows stand at 1, 0 and -1
        // times spacing.y.
        const int inRow = std::min(cols, n - row * cols);
        if (auto* rt = cell->getComponent<RectTransform>())
            rt->anchoredPosition = {(float(col) - float(inRow - 1) / 2) * spacing.x,
                                    (float(rows - 1) / 2 - float(row)) * spacing.y};
        // Only the first binding gets the index; the check for an empty list must come before
        // front().
        if (auto* b = cell->getComponent<UIButton>(); b && !b->onClick.empty())
            b->onClick.front().arg = std::to_string(i);
        if (GameObject* icon = cell->child(kIconChild))
            if (auto* img = icon->getComponent<UIImage>()) img->setSprite(k.icon);
        if (GameObject* count = cell->child(kCountChild))
            if (auto t = count->getComponentsInChildren<UIText>(); !t.empty())
                t.front()->setText("x" + std::to_string(k.count));
        cell->setActive(true);
    }
    // Cells left over from a refresh with more kinds are hidden, not destroyed, and serve again
    // later.
    for (size_t i = size_t(n); i < cells_.size(); ++i)
        if (GameObject* c = cells_[i].get()) c->setActive(false);
    if (emptyNote) emptyNote->setActive(n == 0);
    if (RectTransform* f = frame.get()) f->sizeDelta.y = frameBaseHeight + float(rows) * spacing.y;
}

void ClearOneKind::OnClickKind(int index) {
    Display* d = Display::of(scene());
    if (!d || index < 0 || size_t(index) >= kinds.size()) return;
    const std::string kind = kinds[size_t(index)];
    // Gathered anew from the live items rather than kept from the last refresh, so an item that
    // has gone since then is not passed on.
    std::vector<GameObject*> gone;
    for (GameObject* item : liveItems(*d))
        if (kindOf(*item) == kind) gone.push_back(item);
    // With no kasikara item set, nothing matches, as gone holds no null pointers.
    const bool kasikara = std::find(gone.begin(), gone.end(), d->kasikara.item.get()) != gone.end();
    d->globalList.removeNow(scene(), gone); // one undo step for the whole kind
    // After the removal, the pointers in gone are only compared, not dereferenced.
    if (d->pressedInst && std::find(gone.begin(), gone.end(), d->pressedInst.get()) != gone.end())
        d->pressedInst = nullptr;
    // As delete-all does, for the one attack button that follows its item.
    if (kasikara) d->otherButtonsOff();
    OnClickClose();
}

void ClearOneKind::validate(std::vector<std::string>& problems) const {
    if (!window) problems.push_back("window: not set (what the long press on delete-all opens)");
    if (!cellTemplate) {
        problems.push_back("cellTemplate: not set (the cell each kind's cell is cloned from)");
    } else {
        // refresh silently skips a missing icon, count or button, so a badly built template shows
        // up only through these messages.
        const GameObject* icon = cellTemplate->child(kIconChild);
        const GameObject* count = cellTemplate->child(kCountChild);
        if (!icon || !icon->getComponent<UIImage>())
            problems.push_back("cellTemplate: \"" + cellTemplate->name() +
                               "\" needs a child 0 with a UIImage (the icon)");
        if (!count || count->getComponentsInChildren<UIText>().empty())
            problems.push_back("cellTemplate: \"" + cellTemplate->name() +
                               "\" needs a child 1 with a UIText in it (the count)");
        const auto* b = cellTemplate->getComponent<UIButton>();
        if (!b || b->onClick.empty())
            problems.push_back("cellTemplate: \"" + cellTemplate->name() +
                               "\" needs a UIButton bound to ClearOneKind.OnClickKind");
    }
    if (columns < 1) problems.push_back("columns: expected at least 1, got " + std::to_string(columns));
}

} // namespace stickbox

void stickbox::ClearOneKind::reflect(sb::TypeBuilder<ClearOneKind>& t) {
    t.field("window", &ClearOneKind::window)
        .field("frame", &ClearOneKind::frame)
        .field("grid", &ClearOneKind::grid)
        .field("cellTemplate", &ClearOneKind::cellTemplate)
        .field("emptyNote", &ClearOneKind::emptyNote)
        .field("columns", &ClearOneKind::columns)
        .range(1, 20)
        .field("spacing", &ClearOneKind::spacing)
        .field("frameBaseHeight", &ClearOneKind::frameBaseHeight)
        .handler("Open", &ClearOneKind::Open)
        .handler("OnClickKind", &ClearOneKind::OnClickKind)
        .handler("OnClickClose", &ClearOneKind::OnClickClose);
}
