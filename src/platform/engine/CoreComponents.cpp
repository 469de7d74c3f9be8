#include "platform/engine/CoreComponents.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Registry.h"

namespace sb {
void registerCoreComponents(Registry& r) {
    r.add<Camera>("Camera");
}
} // namespace sb
