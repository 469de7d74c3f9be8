#pragma once

namespace sb {
/// Registers the components of the engine core (Camera, Lifetime).
void registerCoreComponents();
} // namespace sb
