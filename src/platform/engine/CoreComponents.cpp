#include "platform/engine/CoreComponents.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Registry.h"

namespace sb {
void registerCoreComponents() {
    registry().add<Camera>("Camera");
    registry().add<Lifetime>("Lifetime");
}
} // namespace sb
