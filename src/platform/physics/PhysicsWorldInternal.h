#pragma once
// What the parts of PhysicsWorld share (the step in PhysicsWorld.cpp, the fast-body sweep in
// PhysicsWorldSweep.cpp, the settle rule in PhysicsWorldSettle.cpp, the contact events in
// PhysicsWorldContacts.cpp); only this folder's files include it.
#include <box2d/box2d.h>

#include "platform/engine/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace sb {

/// Box2D calls this from inside the step (and when fixtures or bodies are destroyed); it only
/// records, the world is never changed here.
class ContactRecorder : public b2ContactListener {
  public:
    explicit ContactRecorder(PhysicsWorld& w) : w_(w) {}
    void BeginContact(b2Contact* c) override { w_.beginContact(c); }
    void EndContact(b2Contact* c) override { w_.endContact(c); }

  private:
    PhysicsWorld& w_;
};

inline Vec2 v2(const b2Vec2& v) {
    return {v.x, v.y};
}

} // namespace sb
