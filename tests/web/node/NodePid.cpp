// Under node every web test program would be process 42 (Emscripten's stand-in for a process id), and
// temporary files named after the process (the test games' saves, their temporary copies) would be
// the same in two programs run at once on one machine, by two people: each gets node's own id.
#include <emscripten.h>
#include <unistd.h>

extern "C" pid_t getpid(void) {
    // clang-format off
    return EM_ASM_INT({ return typeof process !== 'undefined' && process.pid > 0 ? process.pid : 42; });
    // clang-format on
}
