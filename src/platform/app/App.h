#pragma once
// The program: the command line, building an engine with every engine area, and the run.
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace sb {

/// Registers the components of every engine area (core, physics, render and UI, audio). Idempotent.
void registerEngineComponents();

/// An engine with its areas added in frame order: input, physics, rendering and UI, audio. Registers
/// the engine's components and, when given, the game's (`registerGame`). With `scene` >= 0 that scene
/// is loaded; a failed load is logged and leaves engine->scene() empty.
std::unique_ptr<Engine> makeEngine(EngineOptions options, bool headless, void (*registerGame)() = nullptr,
                                   int scene = -1);

/// The whole command line (`stickbox --help` lists it). Returns the process exit code: 0 on success,
/// 1 when a scene, the config, the input script or an output file fails, 2 for bad options.
/// `registerGame` registers the game's components (nullptr: engine components only).
int runStickbox(int argc, char** argv, void (*registerGame)());
/// The same, with the messages meant for the terminal going to `out` and `err` (tests). Log lines go
/// to the engine's log as usual.
int runStickbox(int argc, char** argv, void (*registerGame)(), std::ostream& out, std::ostream& err);

/// The --help text.
std::string stickboxUsage();

} // namespace sb
