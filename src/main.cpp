// Stickbox: the command line picks the scene and the mode, then the engine runs the frame loop.
#include "game/GameComponents.h"
#include "platform/app/App.h"

int main(int argc, char** argv) {
    return sb::runStickbox(argc, argv, &registerGameComponents);
}
