// Start-up of each program as a whole process, from fork to its first
// screen painted, beside two yardsticks started the same way, in a private
// session as a desktop has one: an X server (Xvfb) that a client of the
// session stays connected to, and a session bus (dbus-daemon --session)
// with the accessibility bus already running.
//
//   startup/empty_window  bench/barewindow: fork to its first paint
//   startup/text_window   bench/barewindow --text (a label and a push
//                         button): fork to its first paint
//   startup/<program>     fork to the program's first screen: the event
//                         that precedes it in the event log (findflag,
//                         nameflag: `round`; learnflag: `chart`), then
//                         the first flush of a
//                         window to the screen after it
//
// "Painted" is read from Qt's own log of widget painting (category
// qt.widgets.painting): the line "Flushing QRegion(...)" as a window's
// backing store goes to the screen. Every process runs with the same
// logging rules. Once painted, the process's own CPU time so far (the
// run time of all its threads, from /proc/<pid>/task/*/schedstat) is read
// and the process is killed; its peak resident size (wait4) follows.
// Counters: cpu_ms and peak_rss_kib.
//
// Why a session: the X server resets itself, and compiles its keyboard map
// again, whenever its last client leaves; on a desktop the window manager
// and the session stay connected, so a program never meets a resetting
// server. Likewise every Qt program asks the session bus where the
// accessibility bus is, which a desktop has started at login.
//
// The programs are started from the build tree, so that they find their
// pictures beside them. The session's data folder holds a class's progress
// files (classfiles.h) where learnflag would look for them.

#include "classfiles.h"

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What is measured: a name, the command line, and the event (a prefix of a
// line of the event log) that must come before the paint that counts;
// nullptr for the first paint.
struct Program {
    const char* name;
    std::vector<std::string> command;
    const char* event;
};

const Program Programs[] = {
    {"empty_window", {BAREWINDOW_PROGRAM}, nullptr},
    {"text_window", {BAREWINDOW_PROGRAM, "--text"}, nullptr},
    {"findflag", {FINDFLAG_PROGRAM}, "vexilo.events: round "},
    {"nameflag", {NAMEFLAG_PROGRAM}, "vexilo.events: round "},
    {"learnflag", {LEARNFLAG_PROGRAM}, "vexilo.events: chart "},
};

constexpr int TimeoutMs = 20000;
constexpr const char* LoggingRules = "vexilo.events.debug=true;qt.widgets.painting.info=true";
constexpr const char* FlushLine = "qt.widgets.painting: Flushing QRegion(";

// A process of ours with its stderr on a pipe, or on /dev/null.
struct Child {
    pid_t pid = -1;
    int err = -1;
};

struct SpawnOptions {
    bool readErrors = true;
    int keepFd = -1;       // a descriptor the process inherits
    bool ownGroup = false; // a process group of its own, for what it starts
};

Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            SpawnOptions options = {}) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        if (options.ownGroup)
            setpgid(0, 0);
        const int null = open("/dev/null", O_RDWR);
        dup2(options.readErrors ? pipeFds[1] : null, STDERR_FILENO);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        if (options.keepFd >= 0)
            fcntl(options.keepFd, F_SETFD, 0);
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

// Starts a server that writes the line to connect to on the descriptor
// given to it (Xvfb -displayfd, dbus-daemon --print-address), and returns
// that line; empty if it did not start.
std::string startServer(std::vector<std::string> argv, const std::string& fdOption,
                        const std::vector<std::string>& env, bool ownGroup, Child& server) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    // "--option=" takes the number joined to it, "-option" as the next word.
    if (fdOption.back() == '=') {
        argv.push_back(fdOption + std::to_string(fds[1]));
    } else {
        argv.push_back(fdOption);
        argv.push_back(std::to_string(fds[1]));
    }
    server = spawn(argv, env, {false, fds[1], ownGroup});
    close(fds[1]);
    std::string answer;
    if (server.pid > 0)
        readLinesUntil(fds[0], [&](std::string line) {
            answer = line;
            return true;
        });
    close(fds[0]);
    if (server.err >= 0)
        close(server.err);
    return answer;
}

// The private session, started on first use and stopped at exit.
class Session {
public:
    static Session& instance() {
        static Session session;
        return session;
    }
    const std::vector<std::string>& environment() const { return m_environment; }
    const std::string& error() const { return m_error; }

    ~Session() {
        if (m_client)
            xcb_disconnect(m_client);
        // The bus and what it started (the accessibility bus).
        if (m_bus.pid > 0) {
            kill(-m_bus.pid, SIGTERM);
            waitpid(m_bus.pid, nullptr, 0);
        }
        if (m_server.pid > 0) {
            kill(m_server.pid, SIGTERM);
            waitpid(m_server.pid, nullptr, 0);
        }
        if (!m_runtimeFolder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_runtimeFolder, ignored);
        }
    }

private:
    Session() {
        const std::string number =
            startServer({"Xvfb", "-screen", "0", "1024x768x24", "-dpi", "96", "-nolisten", "tcp"},
                        "-displayfd", {}, false, m_server)
                .substr(0, 16);
        if (number.empty()) {
            m_error = "Xvfb did not start (is the package xvfb installed?)";
            return;
        }
        const std::string display = ":" + number;
        // The session's own client, as a desktop's window manager is one.
        m_client = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_client)) {
            m_error = "cannot connect to the private Xvfb";
            return;
        }
        // A runtime folder of the session's own, where the accessibility bus
        // puts its socket.
        char folder[] = "/tmp/bench_startup-XXXXXX";
        if (!mkdtemp(folder)) {
            m_error = "cannot make a runtime folder";
            return;
        }
        m_runtimeFolder = folder;
        const std::string runtime = "XDG_RUNTIME_DIR=" + m_runtimeFolder;
        // A class's progress files where learnflag looks for them: its
        // start-up reads none of them (only practice and the report do), so
        // they cost it nothing.
        const std::string data = m_runtimeFolder + "/data";
        if (!bench::writeClassFiles(data + "/vexilo/postepy")) {
            m_error = "cannot write the learners' files";
            return;
        }
        const std::string bus = startServer({"dbus-daemon", "--session", "--nofork", "--nosyslog"},
                                            "--print-address=", {runtime}, true, m_bus);
        if (bus.empty()) {
            m_error = "dbus-daemon did not start (is the package dbus-daemon installed?)";
            return;
        }
        m_environment = {"DISPLAY=" + display,
                         "DBUS_SESSION_BUS_ADDRESS=" + bus,
                         runtime,
                         "XDG_DATA_HOME=" + data,
                         "QT_QPA_PLATFORM=xcb",
                         std::string("QT_LOGGING_RULES=") + LoggingRules,
                         "QT_MESSAGE_PATTERN=%{category}: %{message}",
                         "LC_ALL=C.UTF-8"};
        // The accessibility bus, started as a desktop starts it at login.
        const Child ask = spawn({"dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                 "/org/a11y/bus", "org.a11y.Bus.GetAddress"},
                                m_environment, {false});
        if (ask.pid > 0)
            waitpid(ask.pid, nullptr, 0);
        if (ask.err >= 0)
            close(ask.err);
    }

    Child m_server;
    Child m_bus;
    xcb_connection_t* m_client = nullptr;
    std::string m_runtimeFolder;
    std::vector<std::string> m_environment;
    std::string m_error;
};

// The CPU time that the process's threads have run so far, in milliseconds.
double cpuMilliseconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return 0;
    double ns = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        if (FILE* f = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r")) {
            unsigned long long run = 0;
            if (std::fscanf(f, "%llu", &run) == 1)
                ns += double(run);
            std::fclose(f);
        }
    }
    closedir(dir);
    return ns / 1e6;
}

// Starts the program, waits until it has painted (after its event, where it
// has one), reads its CPU time, kills it. Time: manual, fork to painted.
void startUp(benchmark::State& state, const Program& program) {
    const Session& session = Session::instance();
    if (!session.error().empty()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    double peakKib = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const Child child = spawn(program.command, session.environment());
        if (child.pid < 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        bool ready = !program.event;
        const bool painted = readLinesUntil(child.err, [&](const std::string& line) {
            if (program.event && line.rfind(program.event, 0) == 0)
                ready = true;
            return ready && line.rfind(FlushLine, 0) == 0;
        });
        const Clock::time_point end = Clock::now();
        cpuMs += cpuMilliseconds(child.pid);
        kill(child.pid, SIGKILL);
        rusage usage{};
        wait4(child.pid, nullptr, 0, &usage);
        close(child.err);
        if (!painted) {
            state.SkipWithError("the program did not paint its first screen in time");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        peakKib += double(usage.ru_maxrss);
    }
    state.counters["peak_rss_kib"] =
        benchmark::Counter(peakKib, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

// One benchmark for each entry of Programs.
const bool Registered = [] {
    for (const Program& program : Programs)
        benchmark::RegisterBenchmark((std::string("startup/") + program.name).c_str(), startUp,
                                     program)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
