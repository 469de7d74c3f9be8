#pragma once
// A blood spray: scatters its droplets with random sizes and pushes when it first runs, and removes
// itself a little over 2 s after it was activated.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/physics/Collider2D.h"

namespace stickbox {

class blood : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<blood>& t);
    /// Seconds the spray has lived.
    float timer = 0;
    /// The lifetime timer runs.
    bool go = false;
    /// The droplets: colliders of the object and all its descendants.
    std::vector<sb::Ref<sb::Collider2D>> childrens;

    void onEnable() override;
    void start() override;
    void update(float dt) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    float scale = 0;
};

} // namespace stickbox
