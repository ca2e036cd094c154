// Start-up of each program as a whole process, from fork to its first round
// painted, beside a bare Qt window started the same way, on a private X
// server (Xvfb) without a window manager.
//
//   startup/bare_window  bench/barewindow: fork to its first paint on screen
//   startup/findflag     fork to the first round painted: the `round` event
//   startup/nameflag     of the event log, then the first flush of the
//                        window to the screen after it
//
// "Painted" is read from Qt's own log of widget painting (category
// qt.widgets.painting): the line "Flushing QRegion(...)" as a window's
// backing store goes to the screen. Every process runs with the same
// logging rules. Each process is killed once painted; its peak resident
// size (wait4) is the counter peak_rss_kib.
//
// The programs are started from the build tree, so that they find their
// pictures beside them. An X server of its own: Xvfb -displayfd.

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int TimeoutMs = 20000;
constexpr const char* LoggingRules = "vexilo.events.debug=true;qt.widgets.painting.info=true";
constexpr const char* RoundEvent = "vexilo.events: round ";
constexpr const char* FlushLine = "qt.widgets.painting: Flushing QRegion(";

// A process of ours with its stderr on a pipe, or on /dev/null.
struct Child {
    pid_t pid = -1;
    int err = -1;
};

Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            bool readErrors = true, int keepFd = -1) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(readErrors ? pipeFds[1] : null, STDERR_FILENO);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        if (keepFd >= 0)
            fcntl(keepFd, F_SETFD, 0);
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return {};
    }
    return {pid, pipeFds[0]};
}

// Reads lines from fd until done(line) says so; false on end of file or
// when the time is up.
template <typename Done> bool readLinesUntil(int fd, Done done) {
    std::string pending;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs);
    char buffer[8192];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, int(left)) <= 0)
            continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        pending.append(buffer, std::size_t(n));
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1)
            if (done(pending.substr(start, end - start)))
                return true;
        pending.erase(0, start);
    }
}

// The private X server, started on first use and stopped at exit.
class XServer {
public:
    static XServer& instance() {
        static XServer server;
        return server;
    }
    const std::string& display() const { return m_display; }
    const std::string& error() const { return m_error; }

    ~XServer() {
        if (m_server.pid > 0) {
            kill(m_server.pid, SIGTERM);
            waitpid(m_server.pid, nullptr, 0);
        }
    }

private:
    XServer() {
        int displayFds[2];
        if (pipe2(displayFds, O_CLOEXEC) != 0) {
            m_error = "no pipe";
            return;
        }
        m_server = spawn({"Xvfb", "-displayfd", std::to_string(displayFds[1]), "-screen", "0",
                          "1024x768x24", "-dpi", "96", "-nolisten", "tcp"},
                         {}, false, displayFds[1]);
        close(displayFds[1]);
        std::string number;
        const bool got = m_server.pid > 0 && readLinesUntil(displayFds[0], [&](std::string line) {
                             number = line;
                             return true;
                         });
        close(displayFds[0]);
        if (m_server.err >= 0)
            close(m_server.err);
        if (!got || number.empty()) {
            m_error = "Xvfb did not start (is the package xvfb installed?)";
            return;
        }
        m_display = ":" + number;
    }

    Child m_server;
    std::string m_display;
    std::string m_error;
};

// Starts the program, waits until it has painted (after its first round,
// for a trainer), kills it. Time: manual, fork to painted.
void startUp(benchmark::State& state, const char* program, bool waitForRound) {
    XServer& x = XServer::instance();
    if (x.display().empty()) {
        state.SkipWithError(x.error().c_str());
        return;
    }
    const std::vector<std::string> env = {"DISPLAY=" + x.display(), "QT_QPA_PLATFORM=xcb",
                                          std::string("QT_LOGGING_RULES=") + LoggingRules,
                                          "QT_MESSAGE_PATTERN=%{category}: %{message}",
                                          "LC_ALL=C.UTF-8"};
    double peakKib = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const Child child = spawn({program}, env);
        if (child.pid < 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        bool round = !waitForRound;
        const bool painted = readLinesUntil(child.err, [&](const std::string& line) {
            if (line.rfind(RoundEvent, 0) == 0)
                round = true;
            return round && line.rfind(FlushLine, 0) == 0;
        });
        const Clock::time_point end = Clock::now();
        kill(child.pid, SIGKILL);
        rusage usage{};
        wait4(child.pid, nullptr, 0, &usage);
        close(child.err);
        if (!painted) {
            state.SkipWithError("the program did not paint its first round in time");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        peakKib += double(usage.ru_maxrss);
    }
    state.counters["peak_rss_kib"] =
        benchmark::Counter(peakKib, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK_CAPTURE(startUp, bare_window, BAREWINDOW_PROGRAM, false)
    ->Name("startup/bare_window")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUp, findflag, FINDFLAG_PROGRAM, true)
    ->Name("startup/findflag")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUp, nameflag, NAMEFLAG_PROGRAM, true)
    ->Name("startup/nameflag")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
