#pragma once
// Running a shell command line for SYSTEM(: the text goes unchanged to
// /bin/sh -c through a replaceable runner, so tests can put a fake in its
// place. The default runner gives the child /dev/null as its standard input
// and a process group of its own, and waits; when the stop question says yes
// it ends the whole group.

#include <functional>
#include <string>

namespace vorn {

struct SystemRun {
    // The raw wait status (exit 3 gives 768); -1 when the shell could not
    // be started.
    int status = -1;
    // The run was ended by the user's stop request.
    bool stopped = false;
    // The text holds a NUL byte, which no shell line can: nothing ran.
    bool refused = false;
};

using SystemStopQuestion = std::function<bool()>;
using SystemRunner = std::function<SystemRun(const std::string& command, const SystemStopQuestion& shouldStop)>;

// The runner SYSTEM( uses; an empty one brings the default back.
void setSystemRunner(SystemRunner runner);
SystemRun runSystemCommand(const std::string& command, const SystemStopQuestion& shouldStop);

// posix_spawn of /bin/sh -c command, waiting for it.
SystemRun spawnShellCommand(const std::string& command, const SystemStopQuestion& shouldStop);

}  // namespace vorn
