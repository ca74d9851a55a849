#include "Process.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {

Process::Process(const std::vector<std::string>& argv, const Options& options)
{
    // Everything the child needs is prepared before fork: after it only async-signal-safe calls.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const auto& u : options.unsetEnv)
            drop = drop || name == u;
        for (const auto& s : options.setEnv)
            drop = drop || name == s.substr(0, s.find('='));
        if (!drop)
            env.push_back(entry);
    }
    env.insert(env.end(), options.setEnv.begin(), options.setEnv.end());
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        setpgid(0, 0); // keeps the terminal's Ctrl-C and the child's own signals apart
        if (options.passFd >= 0 && dup2(options.passFd, 3) < 0)
            _exit(127);
        if (options.quiet) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
        }
        if (!options.errorFile.empty()) {
            const int file = open(options.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (file < 0 || dup2(file, 2) < 0)
                _exit(127);
        }
        if (!options.outputFile.empty()) {
            const int file = open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (file < 0 || dup2(file, 1) < 0)
                _exit(127);
        }
        if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0)
            _exit(127);
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
}

Process::~Process()
{
    Stop();
}

bool Process::Running()
{
    if (m_status)
        return false;
    int status = 0;
    if (wait4(m_pid, &status, WNOHANG, &m_usage) == m_pid)
        m_status = status;
    return !m_status;
}

std::optional<int> Process::WaitExit(std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Running is asked before the clock, so even a zero timeout notices a child that has already
    // ended.
    while (Running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return m_status;
}

void Process::Signal(int number) const
{
    // The child leads a process group of its own; helpers it started (a session bus, say) go
    // with it.
    if (kill(-m_pid, number) != 0)
        kill(m_pid, number);
}

void Process::Stop()
{
    if (m_pid <= 0 || !Running())
        return;
    Signal(SIGTERM);
    if (WaitExit(std::chrono::seconds(3)))
        return;
    Kill();
}

void Process::Kill()
{
    if (m_pid <= 0 || !Running())
        return;
    Signal(SIGKILL);
    int status = 0;
    wait4(m_pid, &status, 0, &m_usage);
    m_status = status;
}

std::string DescribeStatus(const std::optional<int>& status)
{
    if (!status)
        return "still running";
    if (WIFEXITED(*status))
        return "exit code " + std::to_string(WEXITSTATUS(*status));
    if (WIFSIGNALED(*status))
        return "killed by signal " + std::to_string(WTERMSIG(*status));
    return "wait status " + std::to_string(*status);
}

int RunToEnd(const std::vector<std::string>& argv, std::chrono::seconds timeout,
             const Process::Options& options)
{
    Process p(argv, options);
    const auto status = p.WaitExit(timeout);
    // After a timeout the result is -1, and p's destructor stops the command.
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

} // namespace e2e
