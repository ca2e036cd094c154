"""learnflag on a real desktop: the chart at start-up and as the window is
resized and zoomed, the names hidden and revealed one by one with the mouse
and the keys, the chart saved as a PDF through the file dialog, the two
drills started from the menu, and a folder with bad pictures.

Most tests run a copy whose pictures are each of one colour (chart place k
gets atspi.flag_colour(k - 1)), so a test finds every flag on the screen by
its colour: where it is, how large, in which order. What the program did is
read from its event log. The screenshots learnflag-main, learnflag-narrow,
learnflag-hidden and learnflag-bad-pictures are for the eye.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import atspi
import desktop
from test_a11y_findflag import FLAGS

MAIN_TITLE = "^Vexilo \N{EN DASH} tablica flag$"
CHART_READ = r"^chart pictures=32 unreadable=0$"
PROGRAM_TITLE = "learnflag"  # the title of its message boxes
NAME_HEIGHT = 24  # a flag's name stands in this many pixels under its picture

# The chart in reading order, as nameflag's buttons: the numeral pennants,
# the substitutes, the special flags; each (picture file, name shown).
CHART = [(file, name) for file, name, _ in FLAGS[:10] + FLAGS[28:] + FLAGS[10:28]]
NAMES = [name for _, name in CHART]
HEADINGS = ["Proporce cyfrowe", "Proporce zastępcze", "Flagi specjalne"]

# The drills on the menu "Ćwiczenia", the third of the menu bar: reached
# from "Plik" (Alt+P) with the arrow keys. Each: the menu item's key, the
# drill's main window's title, the title of the verdict box that Escape
# brings up.
DRILLS_MENU = ("alt+p", "Right", "Right")
DRILLS = {
    "findflag": ("z", r"^Vexilo i USNavy v\.1\.0$", "^findflag$"),
    "nameflag": ("n", r"^Vexilo v\.2\.0$", "^nameflag$"),
}


def chart_colours(folder):
    """Gives each picture in the folder the colour of its place on the
    chart; returns the colours in chart order as RGB bytes."""
    atspi.colour_pictures(folder, [file for file, _ in CHART])
    return [bytes(atspi.flag_colour(k)) for k in range(len(CHART))]


class Grab:
    """A window's pixels (the PPM bytes of DesktopTestCase.grab, 8 or 16
    bits a channel)."""

    def __init__(self, ppm):
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(255|65535)\s", ppm)
        if not m:
            raise AssertionError("the window grab is no PPM of 8 or 16 bits a channel")
        self.width, self.height = int(m.group(1)), int(m.group(2))
        self.channel = 1 if m.group(3) == b"255" else 2
        self.pixel = 3 * self.channel
        self.pixels = ppm[m.end():]

    def _point(self, offset):
        return (offset // self.pixel) % self.width, (offset // self.pixel) // self.width

    def _pattern(self, colour):
        """An 8-bit colour as this grab writes it (16 bits: each byte twice)."""
        return bytes(b for b in colour for _ in range(self.channel))

    def _at(self, x, y):
        offset = self.pixel * (y * self.width + x)
        return self.pixels[offset:offset + self.pixel]

    def box(self, colour, least=4):
        """The rectangle of a one-coloured picture: (left, top, right,
        bottom), right and bottom just outside, in client coordinates; None
        when the window shows no such picture. Its top left corner is the
        first pixel of the colour, in reading order, from which it runs on
        for `least` pixels or more to the right and down (stray pixels of the
        colour where two others blend do not)."""
        pattern = self._pattern(colour)
        start = 0
        while True:
            at = self.pixels.find(pattern, start)
            if at < 0:
                return None
            start = at + 1
            if at % self.pixel:
                continue
            left, top = self._point(at)
            right, bottom = left, top
            while right < self.width and self._at(right, top) == pattern:
                right += 1
            while bottom < self.height and self._at(left, bottom) == pattern:
                bottom += 1
            if right - left >= least and bottom - top >= least:
                return left, top, right, bottom

    def crop(self, rect):
        """The pixels of a client rectangle (left, top, right, bottom)."""
        left, top, right, bottom = rect
        left, right = max(0, left), min(self.width, right)
        rows = [self.pixels[self.pixel * (y * self.width + left):self.pixel * (y * self.width + right)]
                for y in range(max(0, top), min(self.height, bottom))]
        return b"".join(rows)


def file_dialog(app, main):
    """The program's dialog opening over its main window, once it is
    active."""
    return desktop.wait_until(
        lambda: [w for w in app.windows() if w != main and w.is_active()],
        desktop.TIMEOUT, "the file dialog", app.desktop._describe_windows)[0]


def type_file_name(app, path):
    """Types the path into the active file dialog, over whatever name it
    proposes, and presses Return."""
    app.desktop.key("ctrl+a")
    app.desktop.run(["xdotool", "type", "--delay", "30", path])
    app.desktop.key("Return")


def centre(box):
    left, top, right, bottom = box
    return (left + right) // 2, (top + bottom) // 2


def first_row(boxes):
    """The places (0-based) of the flags in the chart's first row."""
    top = boxes[0][1]
    return [k for k, box in boxes.items() if box[1] == top]


class LearnflagTest(desktop.DesktopTestCase):
    def start(self, path="learnflag", ready=CHART_READ):
        """Starts the program and waits for its chart; returns the program
        and its main window (active)."""
        app = self.start_program(path)
        main = app.window(MAIN_TITLE)
        app.wait_event(ready)
        main.wait_active()
        return app, main

    def start_coloured(self):
        """Starts a copy whose pictures are of one colour each; returns the
        program, its main window and the colours in chart order."""
        path = self.program_copy("learnflag")
        colours = chart_colours(os.path.join(os.path.dirname(path), os.pardir, "share",
                                             "vexilo", "nato!"))
        app, main = self.start(path)
        return app, main, colours

    def flags(self, main, colours, unlike=None):
        """The flags on the screen once the window has painted, with the
        pointer away: {place (0-based): box}, and the grab."""
        self.desktop.park_pointer()
        grab = Grab(self.grab(main, unlike=unlike))
        boxes = {k: grab.box(colour) for k, colour in enumerate(colours)}
        return {k: box for k, box in boxes.items() if box}, grab

    def assert_reading_order(self, boxes):
        """The flags on the screen stand in chart order, row by row."""
        by_place = sorted(boxes, key=lambda k: (boxes[k][1], boxes[k][0]))
        self.assertEqual(by_place, sorted(boxes), "the flags are not in reading order")

    def maximized(self, window):
        return "_NET_WM_STATE_MAXIMIZED" in self.desktop.run(
            ["xprop", "-id", str(window.id), "_NET_WM_STATE"])

    def resize(self, main, width, height):
        """Moves the window to the top left corner of the screen, where all
        of it shows, gives it a new size, as a user dragging its frame would,
        and waits until it has that size. A maximized window (mutter
        maximizes one that starts about as large as the screen) is first
        restored by a double click on its title bar."""
        if self.maximized(main):
            left, right, y = main.title_bar_span()
            self.desktop.click_at((left + right) // 2, y, repeat=2)
            desktop.wait_until(lambda: not self.maximized(main), desktop.TIMEOUT,
                               f"{main!r} to be restored", self.desktop._describe_windows)
        self.desktop.run(["xdotool", "windowmove", str(main.id), "0", "0"])
        self.desktop.run(["xdotool", "windowsize", str(main.id), str(width), str(height)])
        desktop.wait_until(lambda: main.geometry()[2:] == (width, height), desktop.TIMEOUT,
                           f"{main!r} to take the size {width}x{height}",
                           lambda: f" (it is {main.geometry()})")
        return main.geometry()

    def quit(self, app):
        self.desktop.key("ctrl+q")
        self.assertEqual(app.wait_exit(), 0)

    # The chart

    def test_chart_shows_every_picture_in_order_and_reflows_when_resized(self):
        app, main, colours = self.start_coloured()
        app.assert_no_event(r"^message ")

        g = self.resize(main, 980, 700)
        wide, grab = self.flags(main, colours)
        main.screenshot("learnflag-main")
        self.assertIn(0, wide, "the first flag is not on the screen")
        self.assert_reading_order(wide)
        # The pictures keep the proportions of their files (12 x 8); those
        # of the first row show whole.
        for k in first_row(wide):
            left, top, right, bottom = wide[k]
            self.assertAlmostEqual((right - left) / (bottom - top), 1.5, delta=0.1, msg=NAMES[k])

        g = self.resize(main, 480, 700)
        narrow, _ = self.flags(main, colours, unlike=grab.pixels)
        main.screenshot("learnflag-narrow")
        self.assertIn(0, narrow)
        self.assert_reading_order(narrow)
        for k, box in narrow.items():
            self.assertLessEqual(box[2], g.width, f"{NAMES[k]} is cut off at the right")
        self.assertLess(len(first_row(narrow)), len(first_row(wide)),
                        "the first row keeps its flags in a narrower window")
        self.quit(app)

    def test_zoom_changes_the_size_of_the_pictures(self):
        app, main, colours = self.start_coloured()

        def width_of_first():
            box = self.flags(main, colours, unlike=last.get("pixels"))[0][0]
            return box[2] - box[0]

        last = {}
        normal = width_of_first()
        for keys, bigger in (("ctrl+plus", True), ("ctrl+equal", True), ("ctrl+minus", False)):
            with self.subTest(keys):
                last["pixels"] = self.grab(main)
                self.desktop.key(keys)
                zoom = int(app.wait_event(r"^zoom (\d+)$").group(1))
                width = width_of_first()
                if bigger:
                    self.assertGreater(width, normal)
                else:
                    self.assertLess(width, normal)
                last["pixels"] = self.grab(main)
                self.desktop.key("ctrl+0")
                normal_zoom = int(app.wait_event(r"^zoom (\d+)$").group(1))
                self.assertEqual(width_of_first(), normal)
                self.assertEqual(zoom > normal_zoom, bigger)
        self.quit(app)

    # Self-test

    def test_hidden_names_are_revealed_one_by_one_by_click_and_by_key(self):
        app, main, colours = self.start_coloured()
        boxes, shown = self.flags(main, colours)
        for k in (0, 1, 2):
            self.assertIn(k, boxes, f"{NAMES[k]} is not on the screen")

        def below(k, where=boxes):
            """The strip under flag k's picture, as wide as the picture,
            where its name stands."""
            left, top, right, bottom = where[k]
            return left, bottom + 1, right, bottom + NAME_HEIGHT

        # A click while the names show reveals nothing.
        main.click(*centre(boxes[2]))
        app.assert_no_event(r"^(reveal|conceal) ")

        self.desktop.key("ctrl+h")
        app.wait_event(r"^names hidden$")
        self.desktop.park_pointer()
        hidden = Grab(self.grab(main, unlike=shown.pixels))
        self.assertNotEqual(hidden.crop(below(1)), shown.crop(below(1)),
                            "the name under the second flag still shows")

        main.click(*centre(boxes[2]))
        app.wait_event(r"^reveal 3$")
        self.desktop.park_pointer()
        revealed = Grab(self.grab(main, unlike=hidden.pixels))
        self.assertNotEqual(revealed.crop(below(2)), hidden.crop(below(2)),
                            "the revealed name does not show")
        self.assertEqual(revealed.crop(below(1)), hidden.crop(below(1)),
                         "another flag's name shows too")
        main.screenshot("learnflag-hidden")
        main.click(*centre(boxes[2]))
        app.wait_event(r"^conceal 3$")

        # The keys: Home to the first flag, Right to the second; Enter and
        # Space reveal and conceal; End to the last.
        for keys, event in ((("Home", "Right", "Return"), "reveal 2"), (("space",), "conceal 2"),
                            (("End", "space"), "reveal 32"), (("Return",), "conceal 32"),
                            (("Home", "Return"), "reveal 1")):
            with self.subTest(keys=keys):
                self.desktop.key(*keys)
                app.wait_event(f"^{event}$")

        self.desktop.key("ctrl+h")
        app.wait_event(r"^names shown$")
        self.desktop.park_pointer()
        again = Grab(self.grab(main, unlike=revealed.pixels))
        # Where the flag is now: End and Home may have scrolled the chart.
        now = {2: again.box(colours[2])}
        self.assertEqual(again.crop(below(2, now)), shown.crop(below(2)))
        self.quit(app)

    # On paper

    def test_saves_the_chart_as_a_pdf_through_the_file_dialog(self):
        pdftotext, pdfinfo = shutil.which("pdftotext"), shutil.which("pdfinfo")
        if not (pdftotext and pdfinfo):
            message = "pdftotext and pdfinfo (poppler-utils) are missing"
            if os.environ.get("VEXILO_E2E_REQUIRED"):
                self.fail(message)
            self.skipTest(message)
        folder = tempfile.mkdtemp(prefix="vexilo-e2e-pdf-")
        self.addCleanup(shutil.rmtree, folder, True)
        app, main = self.start()

        # A file that cannot be made (its folder is not there) gives a
        # message naming it; a good path gives the page.
        cases = ((os.path.join(folder, "brak", "tablica-flag.pdf"), "failed"),
                 (os.path.join(folder, "tablica flag.pdf"), "saved"))
        for path, outcome in cases:
            with self.subTest(path):
                main.wait_active()
                self.desktop.key("ctrl+s")
                dialog = file_dialog(app, main)
                type_file_name(app, path)
                logged = app.wait_event(r"^pdf (saved|failed) (.*)$")
                self.assertEqual(logged.groups(), (outcome, path))
                dialog.wait_hidden()
                if outcome == "failed":
                    self.close_box(app, PROGRAM_TITLE, pattern=re.escape(path))
                    self.assertFalse(os.path.exists(path))
        self.assertEqual(os.listdir(folder), ["tablica flag.pdf"])

        pdf = os.path.join(folder, "tablica flag.pdf")
        info = subprocess.run([pdfinfo, pdf], capture_output=True, text=True, check=True).stdout
        self.assertRegex(info, r"(?m)^Pages:\s+1$")
        size = re.search(r"(?m)^Page size:\s+([\d.]+) x ([\d.]+) pts", info)
        self.assertIsNotNone(size, info)
        self.assertAlmostEqual(float(size.group(1)), 595.3, delta=1.5)  # A4, portrait
        self.assertAlmostEqual(float(size.group(2)), 841.9, delta=1.5)
        text = subprocess.run([pdftotext, pdf, "-"], capture_output=True, text=True,
                              check=True).stdout
        # Names may be broken over lines; their words stay in order.
        flat = " ".join(text.split())
        for name in HEADINGS + NAMES:
            with self.subTest(name=name):
                self.assertIn(" ".join(name.split()), flat)
        self.quit(app)

    # To the drills

    def test_starts_each_drill_as_a_program_of_its_own(self):
        app, main = self.start()
        for drill, (key, title, verdict) in DRILLS.items():
            with self.subTest(drill):
                main.activate()
                self.desktop.key(*DRILLS_MENU, key)
                app.wait_event(f"^start {drill}$")
                window = self.desktop.wait_window(title)
                pid = int(self.desktop.run(["xdotool", "getwindowpid", str(window.id)]))
                self.addCleanup(end_detached, pid)
                self.assertNotEqual(pid, app.proc.pid)

                # Ended as its user would: Escape, and Enter on the verdict.
                window.activate()
                self.desktop.key("Escape")
                self.desktop.wait_active(verdict)
                self.desktop.key("Return")
                desktop.wait_until(lambda: not process_runs(pid), desktop.TIMEOUT,
                                   f"{drill} to end")
                self.assertTrue(app.running, "learnflag ended with the drill")
        main.activate()
        self.quit(app)

    def test_a_drill_not_beside_it_is_reported(self):
        app, main = self.start(self.program_copy("learnflag"))
        self.desktop.key(*DRILLS_MENU, DRILLS["findflag"][0])
        app.wait_event(r"^start failed findflag: .+$")
        self.close_box(app, PROGRAM_TITLE, pattern=r"\bfindflag\b")
        main.wait_active()
        self.quit(app)

    # Bad pictures

    def test_bad_pictures_leave_their_places_empty_and_the_rest_shows(self):
        path = self.program_copy("learnflag")
        folder = os.path.join(os.path.dirname(path), os.pardir, "share", "vexilo", "nato!")
        colours = chart_colours(folder)
        # Places on the chart (0-based): a missing file, a PNG file by a
        # bitmap's name, a named pipe.
        spoilt = {1: lambda p: None, 12: write_png_header, 20: os.mkfifo}
        for k, spoil in spoilt.items():
            name = os.path.join(folder, CHART[k][0])
            os.remove(name)
            spoil(name)
        app, main = self.start(path, ready=rf"^chart pictures=32 unreadable={len(spoilt)}$")
        app.assert_no_event(r"^message ")
        boxes, _ = self.flags(main, colours)
        main.screenshot("learnflag-bad-pictures")
        for k in spoilt:
            self.assertNotIn(k, boxes, f"{NAMES[k]} shows a picture")
        self.assertIn(0, boxes)
        self.quit(app)


def write_png_header(path):
    """A file that begins as a PNG, not a bitmap."""
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + bytes(64))


def process_runs(pid):
    """Whether the process lives (a zombie that no one has reaped yet does
    not count)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def end_detached(pid):
    """Ends a program that learnflag started, if a test left it running:
    it is no child of the harness."""
    if process_runs(pid):
        os.kill(pid, signal.SIGKILL)
        deadline = time.monotonic() + desktop.TIMEOUT
        while process_runs(pid) and time.monotonic() < deadline:
            time.sleep(0.05)


if __name__ == "__main__":
    desktop.main()
