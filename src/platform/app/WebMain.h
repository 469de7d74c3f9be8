#pragma once
// The browser's frame loop (web build only): the page's animation frames run the engine, since a
// page may not block in a loop of its own.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace sb {

/// Hands `engine` to the browser's animation frames and returns at once. Runs `frames` frames (
/// negative: until the engine quits), each of the time that really passed (capped at 0.1 s), or of
/// 1/60 s when `fixedStep` (a scripted session replays as it does headless). After the last frame
/// `finish` runs (saves, dump, screenshot) and the page hears of it through Module.stickboxFinished
/// (status). The settings database is written back to the browser's storage after each change.
void runInBrowser(std::unique_ptr<Engine> engine, int frames, bool fixedStep,
                  std::function<int(Engine&)> finish);

/// True in a browser page; false under node, where the web build's test programs run.
bool webInPage();

/// The folder of the program file when it runs under node (the test programs), with a trailing
/// '/'; "" in a page, whose files are the packed ones under "/".
std::string webProgramFolder();

} // namespace sb
