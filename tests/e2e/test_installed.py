"""The programs as a user gets them: installed, started the way the desktop
menu starts them, finding their pictures beside them.

Two ways to run:
- under CTest (VEXILO_BIN is the build's bin folder): installs the build with
  `cmake --install` into two temporary prefixes of different depth, which
  shows that an install works from any place;
- on the installed package: VEXILO_INSTALLED_PREFIX=/usr (what
  `./run installed-check` does after installing the .deb).

For each prefix and program: the desktop entry, its icons and the metainfo
file lie where the desktop looks for them and agree with each other; the
program named by the entry's Exec= starts, shows its main window with
the window class the entry names and its pictures: the trainers their
first round and no message box (the folder message would say that they
found no pictures), learnflag its chart with every picture read. A copy
of the program without the pictures beside it says so (the trainers in a
message box, learnflag by the count of unreadable pictures): the pictures
a program finds are those of its own prefix.
"""

import configparser
import os
import re
import shutil
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree
from collections import namedtuple

import desktop

Installed = namedtuple("Installed", "title ready no_pictures")

# Each program: its main window's title; the event that says it shows its
# pictures; the event that says it found none.
PROGRAMS = {
    "findflag": Installed(r"^Vexilo i USNavy v\.1\.0$", r"^round target=\d+", r'^message "'),
    "nameflag": Installed(r"^Vexilo v\.2\.0$", r"^round target=\d+", r'^message "'),
    "learnflag": Installed("^Vexilo \N{EN DASH} tablica flag$", r"^chart pictures=32 unreadable=0$",
                           r"^chart pictures=32 unreadable=32$"),
}
ICON_SIZES = (32, 64, 128, 256)


def build_dir():
    """The build tree whose bin folder VEXILO_BIN names."""
    folder = os.path.dirname(os.path.abspath(desktop.program_path("nameflag")))
    build = os.path.dirname(folder)
    if not os.path.isfile(os.path.join(build, "cmake_install.cmake")):
        raise RuntimeError(f"{build} is not a CMake build tree to install from")
    return build


def install_build(prefix):
    result = subprocess.run(["cmake", "--install", build_dir(), "--prefix", prefix],
                            stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"cmake --install into {prefix} failed:\n{result.stderr}")


def read_desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str  # keys are case-sensitive
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    return parser["Desktop Entry"]


class InstalledProgramsTest(desktop.DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        installed = os.environ.get("VEXILO_INSTALLED_PREFIX")
        if installed:
            cls.prefixes = [installed]
            return
        root = tempfile.mkdtemp(prefix="vexilo-install-")
        cls.addClassCleanup(shutil.rmtree, root, True)
        cls.prefixes = [os.path.join(root, "one"), os.path.join(root, "two", "opt", "vexilo")]
        for prefix in cls.prefixes:
            install_build(prefix)

    def entry_of(self, prefix, program):
        path = os.path.join(prefix, "share", "applications", f"org.vexilo.{program}.desktop")
        self.assertTrue(os.path.isfile(path), f"no desktop entry {path}")
        return read_desktop_entry(path)

    def test_desktop_entry_icons_and_metainfo_agree_with_the_installed_files(self):
        for prefix in self.prefixes:
            for program in PROGRAMS:
                with self.subTest(prefix=prefix, program=program):
                    app_id = f"org.vexilo.{program}"
                    entry = self.entry_of(prefix, program)
                    self.assertEqual(entry["Exec"], program)
                    self.assertTrue(os.access(os.path.join(prefix, "bin", program), os.X_OK))
                    self.assertEqual(entry["Icon"], app_id)
                    for size in ICON_SIZES:
                        icon = os.path.join(prefix, "share", "icons", "hicolor",
                                            f"{size}x{size}", "apps", app_id + ".png")
                        self.assertTrue(os.path.isfile(icon), f"no icon {icon}")

                    metainfo = ElementTree.parse(os.path.join(
                        prefix, "share", "metainfo", app_id + ".metainfo.xml")).getroot()
                    self.assertEqual(metainfo.findtext("id"), app_id)
                    self.assertEqual(metainfo.findtext("launchable[@type='desktop-id']"),
                                     app_id + ".desktop")
                    self.assertEqual(metainfo.findtext("provides/binary"), program)

    def test_program_from_the_desktop_entry_shows_its_pictures(self):
        for prefix in self.prefixes:
            for program, installed in PROGRAMS.items():
                with self.subTest(prefix=prefix, program=program):
                    entry = self.entry_of(prefix, program)
                    # As a launcher runs Exec=: looked up on PATH, here the prefix's bin.
                    path = shutil.which(entry["Exec"], path=os.path.join(prefix, "bin"))
                    self.assertIsNotNone(path, f"Exec={entry['Exec']} is not in {prefix}/bin")
                    app = self.start_program(path)
                    main = app.window(installed.title)
                    app.wait_event(installed.ready)
                    app.assert_no_event(r"^message ")
                    self.assertEqual(app.count(r"^message "), 0)

                    # Task bars and docks match the window to the entry by its class.
                    wm_class = self.desktop.run(["xprop", "-id", str(main.id), "WM_CLASS"])
                    self.assertIn(entry["StartupWMClass"], re.findall(r'"([^"]*)"', wm_class))

                    main.wait_active()
                    main.screenshot(f"{program}-installed")
                    app.kill()

    def test_copy_without_the_pictures_beside_it_reports_the_folder(self):
        for program, installed in PROGRAMS.items():
            with self.subTest(program=program):
                path = os.path.join(self.prefixes[0], "bin", program)
                app = self.start_program(self.program_copy(path, pictures=False))
                app.wait_event(installed.no_pictures)
                app.kill()


if __name__ == "__main__":
    desktop.main()
