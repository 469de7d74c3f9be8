/*
 * Registers Camera under the name "Camera", with its orthographic size and background colour as
 * named fields.
 */
#include "platform/core/CoreComponents.h"

#include "platform/core/Camera.h"
#include "platform/core/Registry.h"

namespace sb {
void registerCoreComponents() {
    registry()
        .add<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor);
}
} // namespace sb
