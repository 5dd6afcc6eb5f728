#pragma once

#include <functional>

// The program's process from the first instruction of main to its exit code.
namespace murav {

class MuravApplication;

// Blocks the end signals before anything else, creates the application object, fixes the
// process's locale, puts the person at the screen behind message boxes, turns an immediate
// end into an unwinding to here (so that the databases are let go in order) and the
// session's end signals into an interruption, then runs `programa`, the program proper
// (main runs the start-up and the main window; a test program may run them with a screen
// of its own at work). Returns the exit code: `programa`'s, that of an immediate end, 1 for
// a failure nothing else handled (explained to the person first), and 128 plus the signal's
// number when the session ended the program.
int executaProcesso(int& argc, char** argv, const std::function<int(MuravApplication&)>& programa);

}  // namespace murav
