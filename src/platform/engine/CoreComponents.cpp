#include "platform/engine/CoreComponents.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Registry.h"

namespace sb {
void registerCoreComponents() {
    registry()
        .add<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor);
}
} // namespace sb
