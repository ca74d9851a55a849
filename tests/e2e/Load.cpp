// A busy machine for the end-to-end tests, on request: PIXARTA_E2E_LOAD=N pins the test process,
// and so every server, window manager and program it starts, to N of the cores it may use, and
// keeps 2N busy processes running there while the tests run. What depends on the order in which
// those programs get to run, or on how fast they are, shows then. PIXARTA_E2E_LOAD_SLOT=K takes
// the K-th group of N cores instead of the first, so that runs side by side load cores of their
// own.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace e2e {
namespace {

// A count from the environment, 0 when unset; -1 when it is not a count.
int EnvCount(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return 0;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    return *end || n < 0 || n > CPU_SETSIZE ? -1 : int(n);
}

class BusyCores : public testing::Environment
{
public:
    void SetUp() override
    {
        const int count = EnvCount("PIXARTA_E2E_LOAD");
        const int slot = EnvCount("PIXARTA_E2E_LOAD_SLOT");
        if (count == 0)
            return;
        if (count < 0 || slot < 0)
            FAIL() << "PIXARTA_E2E_LOAD and PIXARTA_E2E_LOAD_SLOT take counts";
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
            FAIL() << "sched_getaffinity: " << std::strerror(errno);
        std::vector<int> cores;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                cores.push_back(cpu);
        const int groups = std::max(1, int(cores.size()) / count);
        const std::size_t first = std::size_t(slot % groups) * count;
        cpu_set_t chosen;
        CPU_ZERO(&chosen);
        std::string list;
        for (std::size_t i = first; i < first + std::size_t(count) && i < cores.size(); ++i) {
            CPU_SET(cores[i], &chosen);
            if (!list.empty())
                list += ',';
            list += std::to_string(cores[i]);
        }
        // Children inherit it: the servers, managers and programs the tests start, and the load.
        if (sched_setaffinity(0, sizeof chosen, &chosen) != 0)
            FAIL() << "sched_setaffinity: " << std::strerror(errno);

        const pid_t parent = getpid();
        for (int i = 0; i < 2 * count; ++i) {
            const pid_t pid = fork();
            if (pid < 0)
                FAIL() << "fork: " << std::strerror(errno);
            if (pid == 0) {
                // Gone with the test process, should it die before ending them.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != parent)
                    _exit(0);
                volatile unsigned spin = 0;
                for (;;)
                    spin = spin + 1U;
            }
            m_busy.push_back(pid);
        }
        std::cerr << "Under load: cores " << list << " shared with " << m_busy.size()
                  << " busy processes\n";
    }

    void TearDown() override
    {
        for (const pid_t pid : m_busy)
            kill(pid, SIGKILL);
        for (const pid_t pid : m_busy)
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        m_busy.clear();
    }

private:
    std::vector<pid_t> m_busy;
};

[[maybe_unused]] testing::Environment* const g_busyCores =
    testing::AddGlobalTestEnvironment(new BusyCores);

} // namespace
} // namespace e2e
