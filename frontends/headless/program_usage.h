#pragma once
// How the helper programs (tapkeizer-script, tapkeizer-sim) answer their command line
// alike: a refusal names the program and the problem, then the usage and where the
// options are told; --help and --version are answered before anything else is read.
#include <cstdio>
#include <string>

#include "engine/command_line.h"

namespace tk {

struct ProgramUsage {
    const char* program;  // "tapkeizer-script"
    const char* usage;    // the "Usage: ..." lines, each ending in a newline
    void (*printHelp)();  // the usage, what the program does and every option, on stdout
};

// The refusal on stderr; gives the exit status of a command line refused, 2.
inline int refuseCommandLine(const ProgramUsage& p, const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n%sTry '%s --help' for the options.\n", p.program, problem.c_str(), p.usage, p.program);
    return 2;
}

// Whether the line was an error, --help or --version, already answered: status is then
// the program's exit status.
inline bool answeredAtOnce(const ProgramUsage& p, const CommandLine& line, int& status) {
    status = 0;
    if (!line.error.empty()) status = refuseCommandLine(p, line.error);
    else if (line.has("help")) p.printHelp();
    else if (line.has("version")) std::printf("%s %s\n", p.program, TK_VERSION);
    else return false;
    return true;
}

}  // namespace tk
