#pragma once

namespace sb {
/// Registers the components of the engine core (Camera).
void registerCoreComponents();
} // namespace sb
