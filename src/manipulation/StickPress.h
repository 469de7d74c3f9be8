#pragma once
// Makes an object draggable by the pointer: a press holds it, holding moves its body to the
// pointer, release lets it fly on. A release within 0.1 s on a body part punches the figure (by
// the input events' own times, not by frames).
#include <vector>

#include "core/Holdable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/physics/Rigidbody2D.h"

namespace stickbox {

class Display;

class StickPress : public sb::Component, public Holdable {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<StickPress>& t);
    /// Held by the pointer (the hand tools and guns read this).
    bool press = false;
    /// The body moved while held.
    sb::Ref<sb::Rigidbody2D> rig;
    /// The pointer is over this object's collider.
    bool over = false;
    /// Deleted together with this object when destroyFather is set.
    sb::ObjectRef father;
    bool destroyFather = true;

    bool held() const override { return press; }
    void onPointerEnter() override { over = true; }
    void onPointerExit() override { over = false; }
    void update(float dt) override;
    void onDestroy() override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    void onPress();
    /// Makes this object the held one and shows an attack item's button.
    void selectIn(Display& d);
    void punch();

    sb::Vec2 pressPos;
    /// Where the windows of the presses still open end, and the first of them (input clock, s).
    std::vector<double> clickEnds;
    double clickUntil = 0;
    /// The current press began on this object (a tap on release, if quick enough).
    bool click = false;
};

} // namespace stickbox
