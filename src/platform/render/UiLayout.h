#pragma once
// The UI's geometry, apart from drawing and from SDL: where each RectTransform of each active
// Canvas lands on screen, what draws there in which order, and what a point on screen hits.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"
#include "platform/render/RectTransform.h"

namespace sb {

class Canvas;
class Component;
class GameObject;
class UIButton;
class UIImage;
class UIText;

/// The first enabled Canvas of an object, or nullptr.
Canvas* enabledCanvas(GameObject& o);

/// The one walk of a scene that tells UI from world: objects with an enabled Canvas, at any depth
/// outside other canvases, go to `canvases` in scene order (a canvas draws its subtree as UI); every
/// other active object is passed to `world` (when given), parents before children. Inactive objects
/// and everything below them are skipped.
template <class World> void findCanvases(Scene& scene, std::vector<GameObject*>& canvases, World&& world);
void findCanvases(Scene& scene, std::vector<GameObject*>& canvases);

/// One thing to draw, in drawing order.
struct UiItem {
    enum Kind { Image, Text } kind;
    Component* comp; // the UIImage or UIText
    ScreenRect rect;
    Vec2 scale; // node scale times the canvas scale (text textures are drawn at it)
    float canvasScale;
    bool flipX, flipY;
    UIButton* tint; // a button on the same object tints its image
};

/// A rect that takes presses, in drawing order.
struct UiHit {
    ScreenRect rect;
    UIButton* button; // the nearest enabled button on the object or its parents, or nullptr
    bool image;       // a UIImage that is a raycast target (else the button's own rect)
};

/// The UI component `c` was added, enabled, disabled or destroyed: its scene's layout is redone
/// from the canvas search on (the UI components call it from their lifecycle hooks).
void uiComponentsChanged(Component& c);

/// The laid-out UI of one scene (a scene extension, shared by the renderer and the UI input).
///
/// The UI is laid out again only when it changed, not every frame: when a UI component (Canvas,
/// RectTransform, UIImage, UIText, UIButton) comes, goes, is enabled or disabled; when the screen
/// size changes; and when a walk of the laid-out canvases (no scene walk, no type look-ups) finds an
/// object added, removed, reordered or (de)activated under them, or a changed scale, RectTransform
/// field, raycast flag, emptied or filled text, or canvas reference resolution.
class UiLayout : public SceneExtension {
  public:
    static UiLayout& of(Scene& scene);

    /// Lays the whole UI out now for a screen of `screen` pixels.
    void layout(Scene& scene, Vec2 screen);
    /// Lays out the canvases a scene walk found (findCanvases) now.
    void layout(const std::vector<GameObject*>& canvases, Vec2 screen);
    /// Lays out if anything changed since the last layout.
    void ensure(Scene& scene, Vec2 screen);
    /// The same, with the canvases a scene walk just found (the renderer's walk finds them anyway).
    void ensure(const std::vector<GameObject*>& canvases, Vec2 screen);
    /// The next ensure() lays out from the canvas search on.
    void markChanged() { changed_ = true; }
    void clear();
    /// Layouts made so far (tests and benchmarks read it).
    uint64_t layouts() const { return layouts_; }

    const std::vector<UiItem>& items() const { return items_; }
    /// Every rect that takes presses, in drawing order (the last on top).
    const std::vector<UiHit>& hits() const { return hits_; }
    const std::vector<GameObject*>& canvases() const { return canvases_; }
    /// The topmost rect that takes a press at a screen point, or nullptr.
    const UiHit* hitAt(Vec2 p) const;
    /// The button that takes a press there: the topmost hit's, when active, enabled and interactable.
    UIButton* buttonAt(Vec2 p) const;
    /// True when a press there lands on the UI and not on the world: the topmost rect there is a
    /// raycast-target image (with or without a button), or a button that can be clicked.
    bool blocksAt(Vec2 p) const;
    /// Screen centre of an object's rect when it has one under a canvas laid out here.
    std::optional<Vec2> centerOf(GameObject& o) const;

  private:
    float uiScale_ = 1; // the engine's UI size at the last look-up
    float pixelsPerDp_ = 0.6f;
    Engine::Insets safe_;
    struct Frame;
    // What the layout read of one object, in walk order; the components are cached for the check.
    struct Node {
        GameObject* object;
        RectTransform* rt;
        UIImage* image;
        UIText* text;
        Canvas* canvas;
        bool active;
        size_t children;
        Vec3 scale;
        Vec2 rect[5]; // anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition
        bool raycast, hasText;
    };
    static Node stateOf(GameObject& o, RectTransform* rt, UIImage* image, UIText* text, Canvas* canvas);
    /// The object still reads as the node recorded it.
    static bool same(const Node& n, const GameObject& o);
    void layoutNode(GameObject& o, const Frame& parent, UIButton* enclosing);
    bool unchanged() const;

    std::vector<GameObject*> canvases_;
    std::vector<UiItem> items_;
    std::vector<UiHit> hits_;
    std::vector<Node> nodes_;
    bool changed_ = true;
    bool laidOut_ = false;
    Vec2 screen_;
    uint64_t layouts_ = 0;
    // The last hit test: repeated only when the pointer moved or the layout changed.
    mutable Vec2 hitPoint_;
    mutable uint64_t hitLayout_ = ~uint64_t(0);
    mutable const UiHit* hit_ = nullptr;
};

template <class World> void findCanvases(Scene& scene, std::vector<GameObject*>& canvases, World&& world) {
    canvases.clear();
    auto visit = [&](auto& self, GameObject* o) -> void {
        if (!o->activeSelf()) return;
        if (enabledCanvas(*o)) {
            canvases.push_back(o);
            return;
        }
        world(*o);
        for (GameObject* ch : o->children())
            self(self, ch);
    };
    for (GameObject* r : scene.roots())
        visit(visit, r);
}

} // namespace sb
