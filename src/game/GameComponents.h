#pragma once
// The game's component types, for scene files, clones, button clicks, animation events and state
// dumps. Call once before loading any scene (idempotent).

/// Registers every component of the game with all its fields and handlers.
void registerGameComponents();
