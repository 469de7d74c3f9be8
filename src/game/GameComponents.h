#pragma once
// The game's component types, for scene files, clones, button clicks, animation events and state
// dumps. Call once per engine before loading any scene.

/// Registers every component of the game with all its fields and handlers.
namespace sb {
class Registry;
}

void registerGameComponents(sb::Registry& r);
