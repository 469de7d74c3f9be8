#pragma once
// The play scene's sandbox as a save keeps it, and back: every spawned item (ItemSnapshot), the
// figure's body parts and health, and the camera. The player's cash and purchases are the settings
// store's and never part of it.
#include <string>

#include "sandbox/SandboxFile.h"

namespace sb {
class Scene;
}

namespace stickbox {

/// The sandbox of `scene` now (its savedAt is the writer's). Left out: a dead figure (the gift
/// brings a fresh one, as always) or one with a part outside the world, items that left the world
/// this frame (on their way out), and an item that cannot be captured (with a warning in the log).
SandboxFile captureSandbox(sb::Scene& scene);

/// Whether `file` fits `scene`, changing nothing: every item names a template of the scene's own
/// inventory (never anything else, whatever the file says), lies inside the world and its state fits
/// that template (`deep`: a trial copy of each, the dearer part), and every figure part is a body
/// part of the figure template. False with `error` naming the field at fault.
bool checkSandbox(const sb::Scene& scene, const SandboxFile& file, std::string& error, bool deep = true);

/// Replaces the sandbox of `scene` with `file`: the spawned items go and the saved ones come back,
/// with their velocities and their entries in the spawned-item list; the living figure takes the
/// saved pose and health (a dead one is left to the gift); the camera goes where it was. Checked
/// whole first: on false (with `error`) the scene is as it was.
bool restoreSandbox(sb::Scene& scene, const SandboxFile& file, std::string& error);

} // namespace stickbox
