"""Ends the processes of an end-to-end run and removes its folder once the
run's process is gone, however it went: CTest ends a test that runs past
its time with SIGKILL, which no handler in the test sees.

Every process a run starts carries the run's marker in its environment
(desktop.RUN_MARKER=<value>), and so does what those start in turn, even a
process that leaves its process group (a daemon that libdbus autolaunches,
a D-Bus service). The reaper waits for the end of a pipe that only the
run's process holds open, then ends each process bearing the marker and
removes the folder.

    python3 reaper.py VALUE FOLDER     (stdin: the pipe)

processes.py starts it (start()); it ignores the terminal's signals, runs in
a session of its own and keeps none of CTest's pipes open.
"""

import os
import shutil
import signal
import subprocess
import sys
import time

MARKER = "VEXILO_E2E_RUN"


def marked_processes(value):
    """Ids of the processes (not this one) whose environment has
    MARKER=value."""
    entry = f"{MARKER}={value}".encode()
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                if entry in f.read().split(b"\0") and _alive(int(name)):
                    found.append(int(name))
        except OSError:
            pass  # gone, or another user's
    return found


def _alive(pid):
    """The process exists and is not a zombie waiting for its parent."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            return f.read().rsplit(b")", 1)[1].split()[0] != b"Z"
    except (OSError, IndexError):
        return False


def end_marked(value, grace=2.0):
    """Ends every process with MARKER=value: SIGTERM first (Xvfb removes its
    socket and lock file then), SIGKILL to those left after `grace` seconds.
    Returns the ids it found."""
    found = pids = marked_processes(value)
    for signum in (signal.SIGTERM, signal.SIGKILL):
        for pid in pids:
            try:
                os.kill(pid, signum)
            except OSError:
                pass
        deadline = time.monotonic() + grace
        while pids and time.monotonic() < deadline:
            time.sleep(0.05)
            pids = [pid for pid in pids if _alive(pid)]
        if not pids:
            break
    return found


_started = []


def start(value, folder):
    """Starts the reaper for the run of this process; returns the pipe's
    write end, which this process keeps open until it ends."""
    read_end, write_end = os.pipe()
    env = {k: v for k, v in os.environ.items() if k != MARKER}
    _started.append(subprocess.Popen(
        [sys.executable, os.path.abspath(__file__), value, folder],
        stdin=read_end, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        env=env, start_new_session=True, cwd="/"))
    os.close(read_end)
    return write_end


def finish(write_end, timeout=30):
    """At the run's own end: lets the reaper go through the run's processes
    and folder once more and waits for it, so that it is gone, not still
    busy, when the run's process ends."""
    try:
        os.close(write_end)
    except OSError:
        pass
    for proc in _started:
        try:
            proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            pass


def main():
    for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, signal.SIG_IGN)
    value, folder = sys.argv[1:]
    while os.read(0, 4096):
        pass
    end_marked(value)
    shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
