#pragma once
// Keeps the spawned-item list honest: an item that left the world (tunnelled through a wall, flung
// past the bounds) is removed with its list entry, and a counter shows how many items exist.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/render/UIText.h"

namespace stickbox {

class WorldBounds : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<WorldBounds>& t);

    /// The corners of the world in world units: an item whose position lies outside is gone. Set
    /// beyond the outer faces of the floor, the walls and the ceiling, so nothing inside is touched.
    sb::Vec2 min{-37, -10};
    sb::Vec2 max{37, 35};
    /// Where the number of items shows ("Items: N" in the run's language).
    sb::Ref<sb::UIText> countText;

    void update(float dt) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    int shown_ = -1; // the count on screen, so the text changes only when it does
};

} // namespace stickbox
