#pragma once

namespace sb {
class Registry;
/// Registers the components of the engine core (Camera, Lifetime).
void registerCoreComponents(Registry& r);
} // namespace sb
