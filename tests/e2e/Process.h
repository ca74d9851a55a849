#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

namespace e2e {

// A child process that the test owns: it is ended by its pid when the owner goes, and the
// kernel kills it should the test process die first.
class Process
{
public:
    struct Options
    {
        std::vector<std::string> setEnv;   // "NAME=value"
        std::vector<std::string> unsetEnv; // "NAME"
        int passFd = -1;                   // becomes fd 3 in the child
        bool quiet = false;                // stdout and stderr to /dev/null
        std::string errorFile;             // stderr to this file
        std::string outputFile;            // stdout to this file
        std::string workDir;
    };

    Process(const std::vector<std::string>& argv, const Options& options);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return m_pid; }
    bool Running();
    // The wait status once the process has ended within the timeout.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);
    // SIGTERM to its process group, then SIGKILL if it lingers; reaps it.
    void Stop();
    // SIGKILL to its process group at once, for a program that ignores SIGTERM; reaps it.
    void Kill();
    // What the kernel counted for the process (its peak resident size, for one); zero until it has
    // ended and been reaped.
    const rusage& UsageAtExit() const { return m_usage; }

private:
    void Signal(int number) const;

    pid_t m_pid = -1;
    std::optional<int> m_status;
    rusage m_usage{};
};

// "exit code 0", "killed by signal 11", ... for messages.
std::string DescribeStatus(const std::optional<int>& status);

// Runs a command to its end and returns its exit code (-1 if it did not exit normally).
int RunToEnd(const std::vector<std::string>& argv, std::chrono::seconds timeout,
             const Process::Options& options = {});

} // namespace e2e
