"""The programs started without a display, with a display that does not
answer, in a Wayland session beside an X display, and with a window system
the user chose (shared/displaycheck.h).

Without a display a program says so in one line on stderr and ends with
status 1, where Qt alone would abort with a core dump. In a Wayland session
(XDG_SESSION_TYPE=wayland and a WAYLAND_DISPLAY) beside the desktop's X
display it comes up on X (Qt's xcb platform, XWayland on a real Wayland
desktop) and shows its first round; Qt alone would choose its Wayland
plugin where that is installed (Debian package qt6-wayland; `./run tests`
installs it so that this test shows the difference). The Wayland display
here is a socket that counts the clients that connect and speak to it: a
program on X speaks to it not at all.
"""

import os
import re
import shutil
import socket
import subprocess
import sysconfig
import tempfile

import desktop

PROGRAMS = {
    "findflag": r"^Vexilo i USNavy v\.1\.0$",
    "nameflag": r"^Vexilo v\.2\.0$",
}
# Started without a display: one line, in Polish, as all the programs say.
NO_DISPLAY = "{program}: potrzebuje pulpitu graficznego, ale "
ALL_PROGRAMS = ("findflag", "nameflag", "learnflag")


def qt_has_wayland_plugin():
    """Qt's Wayland platform plugin is installed (where qtpaths6 says, or
    where Debian puts it)."""
    folders = []
    if shutil.which("qtpaths6"):
        out = subprocess.run(["qtpaths6", "--plugin-dir"], capture_output=True, text=True)
        if out.returncode == 0:
            folders.append(os.path.join(out.stdout.strip(), "platforms"))
    folders.append(f"/usr/lib/{sysconfig.get_config_var('MULTIARCH') or 'x86_64-linux-gnu'}"
                   "/qt6/plugins/platforms")
    return any(name.startswith("libqwayland")
               for folder in folders if os.path.isdir(folder) for name in os.listdir(folder))


def dead_display():
    """A display number no X server on this machine serves."""
    for number in range(900, 1000):
        if not (os.path.exists(f"/tmp/.X11-unix/X{number}")
                or os.path.exists(f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise RuntimeError("no free display number")


class FakeWaylandDisplay:
    """A listening socket by a Wayland display's name, in a runtime folder
    of its own. spoken() counts the clients that have sent it a request (a
    Wayland client's first words); it never answers."""

    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="wayland-")
        os.chmod(self.runtime, 0o700)
        self.name = "wayland-vexilo"
        self._server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._server.bind(os.path.join(self.runtime, self.name))
        self._server.listen(16)
        self._server.setblocking(False)
        self._clients = []
        self._spoken = 0

    def spoken(self):
        """How many clients have sent something so far."""
        while True:
            try:
                client, _ = self._server.accept()
            except BlockingIOError:
                break
            client.setblocking(False)
            self._clients.append([client, False])
        for entry in self._clients:
            if not entry[1]:
                try:
                    entry[1] = bool(entry[0].recv(64, socket.MSG_PEEK))
                except BlockingIOError:
                    pass
                if entry[1]:
                    self._spoken += 1
        return self._spoken

    def env(self):
        return {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": self.name,
                "XDG_RUNTIME_DIR": self.runtime}

    def close(self):
        self._server.close()
        for client, _ in self._clients:
            client.close()
        # The folder is the programs' XDG_RUNTIME_DIR too: whatever they
        # wrote into it goes with it.
        shutil.rmtree(self.runtime)


class DisplayTest(desktop.DesktopTestCase):
    def run_alone(self, program, env, args=()):
        """Runs the program with args and the desktop's environment changed
        by env (None removes a variable), expecting it to end by itself;
        returns (exit status, stdout, stderr)."""
        full = dict(self.desktop.env)
        full.pop("QT_QPA_PLATFORM", None)
        for name, value in env.items():
            if value is None:
                full.pop(name, None)
            else:
                full[name] = value
        result = subprocess.run([desktop.program_path(program), *args], env=full,
                                stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=desktop.TIMEOUT)
        return (result.returncode, result.stdout.decode(errors="replace"),
                result.stderr.decode(errors="replace"))

    def assert_no_display(self, program, env, reason):
        """The program ends with status 1 and one line on stderr: its name,
        that it needs a graphical desktop, and `reason` (a pattern)."""
        code, out, err = self.run_alone(program, env)
        self.assertEqual(code, 1, f"exit status {code}, stderr:\n{err}")
        self.assertEqual(out, "")
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, f"not one line on stderr:\n{err}")
        self.assertRegex(lines[0], "^" + re.escape(NO_DISPLAY.format(program=program)) + reason)

    def fake_wayland(self):
        fake = FakeWaylandDisplay()
        self.addCleanup(fake.close)
        return fake

    def first_round_and_out(self, program, title, env):
        """Starts the program with env added (None removes); checks that its
        main window shows on the desktop's X display with its first round,
        then leaves it with Escape and the verdict box."""
        app = self.start_program(program, env=env)
        main = app.window(title)
        app.wait_event(r"^activate$")
        app.wait_event(r"^round target=")
        main.wait_active()
        app.assert_no_event(r"^message ")
        self.desktop.key("Escape")
        self.close_box(app, program, pattern=r"Twój wynik")  # titled with the program
        self.assertEqual(app.wait_exit(), 0)

    # No display

    def test_without_display_each_program_says_so_and_ends_with_status_1(self):
        for program in ALL_PROGRAMS:
            with self.subTest(program):
                self.assert_no_display(
                    program, {"DISPLAY": None, "WAYLAND_DISPLAY": None},
                    re.escape("nie ustawiono ani DISPLAY, ani WAYLAND_DISPLAY") + "$")

    def test_display_that_does_not_answer(self):
        display = dead_display()
        for program in ALL_PROGRAMS:
            with self.subTest(program):
                self.assert_no_display(
                    program, {"DISPLAY": display, "WAYLAND_DISPLAY": None},
                    re.escape(f'nie da się otworzyć ekranu X DISPLAY="{display}"'
                              " i nie ustawiono WAYLAND_DISPLAY") + "$")
                self.assert_no_display(
                    program, {"DISPLAY": display, "WAYLAND_DISPLAY": "wayland-none"},
                    re.escape(f'nie da się otworzyć ekranu X DISPLAY="{display}" i nie da się '
                              'otworzyć ekranu Waylanda WAYLAND_DISPLAY="wayland-none"')
                    + "$")

    def test_learnflag_on_a_display_reads_what_qt_leaves_of_its_command_line(self):
        # On a display, Qt takes its options as the application is made; what
        # is left that makes no sense ends the run before any window shows.
        for args, error in ((["-style", "fusion", "--bogus"], "nieznana opcja --bogus"),
                            (["-reverse", "extra"], "nieoczekiwany argument „extra”")):
            with self.subTest(args=args):
                code, out, err = self.run_alone("learnflag", {}, args)
                self.assertEqual((code, out, err), (2, "", f"learnflag: {error}\n"))
        # Qt's options alone: the chart, as they have it (the first window
        # titled as -qwindowtitle says).
        app = self.start_program("learnflag", args=["-style", "fusion", "-qwindowtitle", "x y"])
        app.wait_event(r"^chart ")
        app.window(r"^x y$")
        app.kill()

    # Wayland

    def test_wayland_session_beside_an_x_display_shows_the_programs_on_x(self):
        fake = self.fake_wayland()
        for program, title in PROGRAMS.items():
            with self.subTest(program):
                # As a Wayland session has it: no QT_QPA_PLATFORM.
                self.first_round_and_out(program, title,
                                         dict(fake.env(), QT_QPA_PLATFORM=None))
        self.assertEqual(fake.spoken(), 0, "a program spoke to the Wayland display")

    def test_wayland_display_alone(self):
        # No X display: the programs go to the Wayland display, where Qt has
        # its Wayland plugin; without the plugin they say what is missing.
        fake = self.fake_wayland()
        env = dict(fake.env(), DISPLAY=None, QT_QPA_PLATFORM=None)
        for program in PROGRAMS:
            with self.subTest(program, plugin=qt_has_wayland_plugin()):
                if not qt_has_wayland_plugin():
                    self.assert_no_display(program, env, re.escape(
                        "nie ustawiono DISPLAY i ekran Waylanda "
                        f'WAYLAND_DISPLAY="{fake.name}" wymaga wtyczki Wayland biblioteki Qt'))
                    continue
                spoken = fake.spoken()
                app = self.start_program(program, env=env)
                desktop.wait_until(lambda: fake.spoken() > spoken, desktop.TIMEOUT,
                                   f"{program} to speak to the Wayland display", app._report)
                self.assertEqual(app.windows(), [])
                app.kill()

    # The user's choice

    def test_the_users_choice_of_platform_stands(self):
        fake = self.fake_wayland()
        for program, title in PROGRAMS.items():
            with self.subTest(program, QT_QPA_PLATFORM="offscreen"):
                # On Qt's offscreen platform, with an X display at hand: the
                # program runs, and no window of it shows on X.
                app = self.start_program(program, env={"QT_QPA_PLATFORM": "offscreen"})
                app.wait_event(r"^round target=")
                self.assertTrue(app.running)
                self.assertEqual(app.windows(), [])
                app.kill()
            with self.subTest(program, QT_QPA_PLATFORM="xcb"):
                # xcb chosen in a Wayland session: on X, as chosen.
                self.first_round_and_out(program, title, dict(fake.env(), QT_QPA_PLATFORM="xcb"))
            with self.subTest(program, QT_QPA_PLATFORM="xcb", DISPLAY=None):
                # xcb chosen where there is no X display: said so, status 1.
                self.assert_no_display(
                    program, {"QT_QPA_PLATFORM": "xcb", "DISPLAY": None},
                    re.escape('nie można użyć QT_QPA_PLATFORM="xcb": nie ustawiono DISPLAY') + "$")
        self.assertEqual(fake.spoken(), 0, "a program spoke to the Wayland display")


if __name__ == "__main__":
    desktop.main()
