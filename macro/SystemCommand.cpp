#include "macro/SystemCommand.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vorn {

namespace {

SystemRunner& installedRunner() {
    static SystemRunner runner;
    return runner;
}

void pause(long nanoseconds) {
    timespec wait{0, nanoseconds};
    nanosleep(&wait, nullptr);
}

// Ends the child's whole group (the shell and whatever it started) and
// reaps the shell.
void endGroup(pid_t pid) {
    kill(-pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            kill(-pid, SIGKILL);
            return;
        }
        pause(1000000);
    }
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void setSystemRunner(SystemRunner runner) { installedRunner() = std::move(runner); }

SystemRun runSystemCommand(const std::string& command, const SystemStopQuestion& shouldStop) {
    if (command.find('\0') != std::string::npos) {
        SystemRun refused;
        refused.refused = true;
        return refused;
    }
    const SystemRunner& runner = installedRunner();
    return runner ? runner(command, shouldStop) : spawnShellCommand(command, shouldStop);
}

SystemRun spawnShellCommand(const std::string& command, const SystemStopQuestion& shouldStop) {
    SystemRun result;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return result;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return result;
    }
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    char shell[] = "/bin/sh";
    char flag[] = "-c";
    std::string text = command;
    char* argv[] = {shell, flag, text.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return result;

    // Polled, so that the stop key is heard while the command runs: in
    // short pauses for the first second, so a quick command is seen at once
    // it ends, then in longer ones that cost a long command no CPU.
    long waitNs = 20000;
    long waitedNs = 0;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result.status = status;
            return result;
        }
        if (done < 0 && errno != EINTR) return result;
        if (shouldStop && shouldStop()) {
            endGroup(pid);
            result.stopped = true;
            return result;
        }
        pause(waitNs);
        waitedNs += waitNs;
        if (waitedNs > 1000000000L)
            waitNs = 10000000;
        else if (waitNs < 500000)
            waitNs *= 2;
    }
}

}  // namespace vorn
