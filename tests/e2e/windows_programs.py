"""The Windows programs under Wine on a real desktop (Xvfb and openbox),
driven by xdotool as the Linux programs are: each starts with its window
and title; findflag's right and wrong click (the answer window names the
flag missed); nameflag's right and wrong answer (the error box names it);
leaving shows the verdict, and the program ends with status 0; learnflag
shows its chart and writes a PDF from the command line through
learnflag.com; the installer installs silently, the installed findflag
finds its pictures, and the uninstaller leaves none of its files behind
and the learners' progress as it was.

Run by CTest as e2e_windows (tests/windows/CMakeLists.txt) with
VEXILO_WINDOWS_BIN (the Windows build's bin folder), VEXILO_WINDOWS_SETUP
(the installer) and VEXILO_WINE_RUN (tests/windows/wine-run). Each test
class has a Wine prefix of its own, made and removed by
tests/windows/wine-prefix. The screenshots windows-* are for the eye.
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import desktop
import test_findflag as findflag
import test_nameflag as nameflag
import test_learnflag as learnflag

WINE_RUN = os.environ.get("VEXILO_WINE_RUN", "")
WINE_PREFIX_TOOL = os.path.join(os.path.dirname(WINE_RUN), "wine-prefix")
BIN = os.environ.get("VEXILO_WINDOWS_BIN", "")
SETUP = os.environ.get("VEXILO_WINDOWS_SETUP", "")
QT_EVENT_LOG = {
    "QT_FORCE_STDERR_LOGGING": "1",
    "QT_LOGGING_RULES": "vexilo.events.debug=true",
    "QT_MESSAGE_PATTERN": "%{if-category}%{category}: %{endif}%{message}",
}
# Wine's first start of a program in a new prefix, and a loaded machine.
START_TIMEOUT = 3 * desktop.TIMEOUT


class WineTestCase(desktop.DesktopTestCase):
    """A desktop and a Wine prefix for the class; programs started through
    wine-run, their events on stderr."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        folder = tempfile.mkdtemp(prefix="vexilo-wine-")
        cls.addClassCleanup(shutil.rmtree, folder, True)
        cls.prefix = os.path.join(folder, "prefix")
        # A Polish Windows needs a Polish locale of Linux under Wine: without
        # one (pl_PL.UTF-8 is seldom installed) Wine names files in ASCII
        # and fails to make any whose name has a Polish letter or a dash,
        # the installer's Start-menu entries among them, without a word.
        # Compiled for the class, read through LOCPATH.
        cls.locales = os.path.join(folder, "locales")
        os.makedirs(cls.locales)
        subprocess.run(["localedef", "-i", "pl_PL", "-f", "UTF-8",
                        os.path.join(cls.locales, "pl_PL.UTF-8")], check=True)
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        subprocess.run([WINE_PREFIX_TOOL, "make", cls.prefix], env=env, check=True)
        cls.addClassCleanup(subprocess.run, [WINE_PREFIX_TOOL, "remove", cls.prefix], env=env)
        # Wine hands no QT_ variable of Linux to a Windows program: the
        # event log's are the prefix's own (its user's environment). Qt on
        # Windows logs to the debugger unless told to use stderr.
        env["WINEPREFIX"] = cls.prefix
        for name, value in QT_EVENT_LOG.items():
            subprocess.run([WINE_RUN, "reg", "add", r"HKCU\Environment", "/v", name, "/d", value,
                            "/f"], env=env, check=True, stdout=subprocess.DEVNULL)
        # Every program of the prefix from here on starts on the display.
        subprocess.run(["wineserver", "-w"], env=env, check=True)

    def wait_prefix_idle(self):
        """Waits until no Windows process of the prefix is left (wineserver -w)."""
        env = dict(os.environ, WINEPREFIX=self.prefix)
        subprocess.run(["wineserver", "-w"], env=env, check=True, timeout=START_TIMEOUT)

    def drive_c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def start_windows_program(self, program, args=()):
        """Starts a Windows program (a path, or a name in VEXILO_WINDOWS_BIN)."""
        path = program if os.sep in program else os.path.join(BIN, program)
        # A Polish Windows: its code page (Windows-1250) in the programs'
        # output, their event log too.
        return self.start_program(WINE_RUN, locale="pl_PL.UTF-8",
                                  env={"WINEPREFIX": self.prefix, "LOCPATH": self.locales},
                                  args=(path, *args), encoding="cp1250")

    def start_windows_trainer(self, program, main_title, round_pattern):
        """As start_trainer, for a Windows program."""
        app = self.start_windows_program(program)
        main = app.window(main_title, timeout=START_TIMEOUT)
        app.wait_event(r"^activate$", timeout=START_TIMEOUT)
        first = app.wait_event(round_pattern)
        main.wait_active()
        return app, main, first


class FindflagTest(WineTestCase):
    def test_right_and_wrong_click_then_the_verdict(self):
        app, main, first = self.start_windows_trainer("findflag.exe", findflag.MAIN_TITLE,
                                                      findflag.ROUND)
        main.screenshot("windows-findflag-main")
        current = findflag.round_of(first)
        main.click(*findflag.place_centre(current.place))
        app.wait_event(rf"^click {current.place} right$")
        current = findflag.next_round(app)

        wrong = findflag.wrong_place(current.place)
        main.click(*findflag.place_centre(wrong))
        app.wait_event(rf"^click {wrong} wrong$")
        answer = app.window(findflag.ANSWER_TITLE).wait_active()
        answer.screenshot("windows-findflag-answer")
        answer.click(*findflag.ANSWER_OK)
        app.wait_event(r"^activate$")
        findflag.next_round(app)

        self.desktop.key("alt+o")
        about = app.window(findflag.ABOUT_TITLE).wait_active()
        about.screenshot("windows-findflag-about")
        about.click(*findflag.ABOUT_OK)
        app.wait_event(r"^activate$")
        findflag.next_round(app)
        main.wait_active()

        self.desktop.key("Escape")
        verdict = " Twój wynik: 50 %   POĆWICZ!"
        app.wait_event(r'^message "findflag" ' + re.escape(f'"{verdict}"') + "$")
        box = app.window("^findflag$").wait_active()
        box.screenshot("windows-findflag-verdict")
        self.desktop.key("Return")
        app.wait_event(r"^exit$")
        self.assertEqual(app.wait_exit(), 0)


class NameflagTest(WineTestCase):
    def test_right_and_wrong_answer_then_the_verdict(self):
        app, main, first = self.start_windows_trainer("nameflag.exe", nameflag.MAIN_TITLE,
                                                      nameflag.ROUND)
        main.screenshot("windows-nameflag-main")
        target = int(first.group(1))
        main.click(*nameflag.button_centre(target))
        app.wait_event(rf"^answer {target} right$")
        target = int(app.wait_event(nameflag.ROUND).group(1))

        wrong = nameflag.other_than(target)
        main.click(*nameflag.button_centre(wrong))
        app.wait_event(rf"^answer {wrong} wrong$")
        text = nameflag.WRONG_PREFIX + nameflag.CAPTIONS[target - 1]
        app.wait_event(nameflag.message("Error", text))
        box = app.window("^Error$").wait_active()
        box.screenshot("windows-nameflag-error")
        # Wine loses the release of a key whose press closed the box it was
        # pressed in (its X window gone) and then takes the key's next press
        # for a repeat of a key held down, which reaches no window: here
        # Return on the verdict. A person's finger comes up once the box is
        # closed, over the main window.
        self.desktop.press_until("Return", lambda: (app.wait_event(r"^message closed$"),
                                                    main.wait_active()))
        app.wait_event(nameflag.ROUND)

        self.desktop.key("Escape")
        verdict = " Twój wynik : 50 % - poćwicz !!"
        app.wait_event(nameflag.message("nameflag", verdict))
        box = app.window("^nameflag$").wait_active()
        box.screenshot("windows-nameflag-verdict")
        self.desktop.key("Return")
        app.wait_event(r"^message closed$")
        app.wait_event(r"^exit$")
        self.assertEqual(app.wait_exit(), 0)


class LearnflagTest(WineTestCase):
    def test_chart(self):
        app = self.start_windows_program("learnflag.exe")
        main = app.window(learnflag.MAIN_TITLE, timeout=START_TIMEOUT)
        app.wait_event(r"^chart pictures=32 unreadable=0$", timeout=START_TIMEOUT)
        main.wait_active()
        self.grab(main)  # painted
        main.screenshot("windows-learnflag-chart")

    def test_pdf_from_the_command_line(self):
        # learnflag.com, as cmd and PowerShell start it for "learnflag".
        folder = tempfile.mkdtemp(prefix="vexilo-wine-pdf-")
        self.addCleanup(shutil.rmtree, folder, True)
        cases = {
            "chart": ((), 0),
            "a test of a fixed variant": (("--test", "--variant", "7"), 0),
        }
        for name, (extra, status) in cases.items():
            with self.subTest(name):
                pdf = os.path.join(folder, name.replace(" ", "-") + ".pdf")
                app = self.start_windows_program("learnflag.com", ("--pdf", pdf, *extra))
                self.assertEqual(app.wait_exit(timeout=START_TIMEOUT), status, app.output())
                with open(pdf, "rb") as f:
                    self.assertEqual(f.read(5), b"%PDF-")

        # A name Windows keeps for a device: a message, not a hang.
        app = self.start_windows_program("learnflag.com", ("--pdf", "NUL.pdf"))
        self.assertEqual(app.wait_exit(timeout=START_TIMEOUT), 1)
        self.assertIn("learnflag: nie udało się zapisać pliku NUL.pdf: "
                      "Windows zastrzega tę nazwę dla urządzenia", app.output())

        app = self.start_windows_program("learnflag.com", ("--version",))
        self.assertEqual(app.wait_exit(timeout=START_TIMEOUT), 0)
        self.assertRegex("\n".join(app.output()), r"(?m)^learnflag \d+\.\d+\.\d+$")


UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexilo"


class InstallerTest(WineTestCase):
    def reg_query(self, key):
        """The status of Wine's reg query: 0 where the key is."""
        env = dict(os.environ, WINEPREFIX=self.prefix)
        return subprocess.run([WINE_RUN, "reg", "query", key], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode

    def installed_files(self, root):
        found = set()
        for folder, _, files in os.walk(root):
            found.update(os.path.join(folder, f) for f in files)
        return found

    def test_silent_install_start_and_uninstall(self):
        program_files = self.drive_c("Program Files", "Vexilo")
        start_menu = self.drive_c("ProgramData", "Microsoft", "Windows", "Start Menu",
                                  "Programs", "Vexilo")
        setup = self.start_windows_program(SETUP, ("/S",))
        self.assertEqual(setup.wait_exit(timeout=START_TIMEOUT), 0)
        # The installer may go on in processes of its own (asked to run as
        # an administrator): done when the prefix has none left.
        self.wait_prefix_idle()
        self.assertTrue(os.path.isdir(start_menu),
                        f"in C: {sorted(os.listdir(self.drive_c()))}, output {setup.output()}")
        installed = self.installed_files(program_files)
        for name in ("findflag.exe", "nameflag.exe", "learnflag.exe", "learnflag.com",
                     "uninstall.exe", os.path.join("nato!", "one.bmp"),
                     os.path.join("translations", "qtbase_pl.qm")):
            self.assertIn(os.path.join(program_files, name), installed)
        self.assertEqual(sorted(os.listdir(start_menu)),
                         ["Vexilo – nazwij flagę.lnk", "Vexilo – tablica flag.lnk",
                          "Vexilo – znajdź flagę.lnk"])

        app, main, _ = self.start_windows_trainer(os.path.join(program_files, "findflag.exe"),
                                                  findflag.MAIN_TITLE, findflag.ROUND)
        app.assert_no_event(r"^message ")
        main.screenshot("windows-installed-findflag")
        app.kill()
        self.assertEqual(self.reg_query(UNINSTALL_KEY), 0)

        # A learner's progress, where learnflag keeps it, outlives Vexilo.
        progress_folder = self.drive_c("users", os.environ.get("USER", "root"), "AppData",
                                       "Local", "vexilo", "postepy")
        os.makedirs(progress_folder, exist_ok=True)
        progress = os.path.join(progress_folder, "ala.json")
        with open(progress, "w") as f:
            f.write("{}")

        uninstall = self.start_windows_program(os.path.join(program_files, "uninstall.exe"),
                                               ("/S",))
        self.assertEqual(uninstall.wait_exit(timeout=START_TIMEOUT), 0)
        # The uninstaller copies itself aside and goes on from there.
        desktop.wait_until(lambda: not os.path.exists(program_files), START_TIMEOUT,
                           "the uninstaller to remove the programs' folder")
        self.assertFalse(os.path.exists(start_menu))
        self.assertNotEqual(self.reg_query(UNINSTALL_KEY), 0)
        self.assertTrue(os.path.exists(progress))


if __name__ == "__main__":
    unittest.main()
