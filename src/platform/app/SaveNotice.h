#pragma once
// Tells the player when progress is not being saved: the stored settings' one-line notice goes to
// the scene's "Canvas/SaveNotice" text, when the scene has one, and to the log.
#include "platform/engine/Engine.h"

namespace sb {

class SaveNoticeSystem : public Subsystem {
  public:
    explicit SaveNoticeSystem(Engine& engine) : engine_(engine) {}
    void sceneCreated(Scene&) override { shown_.clear(); }
    void afterUpdate(Scene& scene, float dt) override;

  private:
    Engine& engine_;
    std::string shown_;
};

} // namespace sb
