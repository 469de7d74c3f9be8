/*
 * Adds two component types to the caller's registry, each under a string name.
 */
#include "platform/engine/CoreComponents.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Registry.h"

namespace sb {
void registerCoreComponents(Registry& r) {
    r.add<Camera>("Camera");
    r.add<Lifetime>("Lifetime");
}
} // namespace sb
