"""The processes and files of an end-to-end run (see desktop.py): one folder
for all of them, every process started through _spawn() and ended with the
run, and the reaper (reaper.py) for a run that is killed."""

import atexit
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

import reaper

# Every process and folder we make, so that none outlives the test run,
# whatever ends it.
_processes = []
_folders = []
_processes_lock = threading.Lock()

# Every file of the run lies in one folder of its own: TMPDIR of this
# process (the tempfile module's folder) and of everything it starts, the
# desktops' HOME and runtime folders included. It is removed at the end,
# with whatever anyone wrote into it. The run's sockets lie in it (the
# buses', the Wayland display's of test_display), up to 40 characters
# deeper, and a socket's path has at most 107: in a TMPDIR too deep for
# that, the run's folder is made in /tmp.
RUN_FOLDER = tempfile.mkdtemp(prefix="vexilo-e2e-")
if len(RUN_FOLDER) > 64:
    os.rmdir(RUN_FOLDER)
    RUN_FOLDER = tempfile.mkdtemp(prefix="vexilo-e2e-", dir="/tmp")
tempfile.tempdir = RUN_FOLDER
os.environ["TMPDIR"] = RUN_FOLDER
_folders.append(RUN_FOLDER)

# Every process of the run carries the marker in its environment (see
# reaper.py); each one still there is ended at the end, and by the reaper
# if this process is killed.
RUN_MARKER = reaper.MARKER
os.environ[RUN_MARKER] = f"{os.getpid()}-{os.urandom(8).hex()}"
_reaper_pipe = reaper.start(os.environ[RUN_MARKER], RUN_FOLDER)


def _spawn(args, group=False, **kwargs):
    """Starts a process that ends with the test run. group=True starts it
    in a process group of its own, which _end() ends as a whole: for a
    window manager or a bus and what they start (a D-Bus service, say)."""
    proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, start_new_session=group, **kwargs)
    proc.group = group
    with _processes_lock:
        _processes.append(proc)
    return proc


def _signal(proc, signum):
    try:
        if proc.group:
            os.killpg(proc.pid, signum)  # its group has the leader's id
        elif proc.poll() is None:
            proc.send_signal(signum)
    except (ProcessLookupError, PermissionError):
        pass


def _end(proc, gentle=False):
    if proc.poll() is None or getattr(proc, "group", False):
        if gentle:
            _signal(proc, signal.SIGTERM)
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        # The group's other members may outlive its leader.
        _signal(proc, signal.SIGKILL)
        proc.wait()
        proc.group = False  # gone: its id may be given out again


def _end_all():
    with _processes_lock:
        procs = [p for p in reversed(_processes) if p.poll() is None or p.group]
    for proc in procs:
        _signal(proc, signal.SIGTERM)  # lets Xvfb remove its socket and lock file
    deadline = time.monotonic() + 2
    for proc in procs:
        try:
            proc.wait(timeout=max(0.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            pass
        _signal(proc, signal.SIGKILL)
        proc.wait()
        proc.group = False
    # What left its process group (an autolaunched bus, a D-Bus service).
    reaper.end_marked(os.environ[RUN_MARKER])
    for folder in _folders:
        shutil.rmtree(folder, ignore_errors=True)
    # The reaper's last look, waited for: a reaper still at work as the run
    # ends would count as a process the run left behind.
    reaper.finish(_reaper_pipe)


def _on_sigterm(signum, frame):
    _end_all()
    signal.signal(signum, signal.SIG_DFL)
    os.kill(os.getpid(), signum)


atexit.register(_end_all)
if threading.current_thread() is threading.main_thread():
    for _signum in (signal.SIGTERM, signal.SIGHUP):
        if signal.getsignal(_signum) == signal.SIG_DFL:
            signal.signal(_signum, _on_sigterm)
