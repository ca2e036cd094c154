"""Both programs on a real desktop with bad pictures in their folder: the
failure each one shows (naming the real folder, or the file and its reason
in Polish), the picture boxes left empty rather than showing the round
before, the memory the process takes and a program that goes on once the
good pictures are back.

Each test runs one program from a copy of its tree and, for each entry of
its table, puts a file of the picture corpus (written by make_corpus) in
place of every picture, or a folder, a named pipe or a link loop by that
name. The program reads its pictures afresh at every round, so the files
are spoilt and put back while it runs.

The screenshots nameflag-bad-picture and findflag-bad-picture show the
failure over the empty picture boxes.
"""

import os
import re
import shutil
import subprocess
import tempfile

import desktop
import test_findflag as findflag
import test_nameflag as nameflag

# A header claiming 100000 x 100000 pixels would cost 40 GB if believed.
PEAK_MEMORY_LIMIT = 200 * 1024 * 1024

# The picture boxes, client rectangles (left, top, width, height): nameflag's
# one picture, and findflag's grid of nine places with the gaps between them.
NAMEFLAG_PICTURE = (40, 16, 209, 121)
FINDFLAG_GRID = (
    findflag.PLACE_LEFTS[0],
    findflag.PLACE_TOPS[0],
    findflag.PLACE_LEFTS[-1] + findflag.PLACE_SIZE[0] - findflag.PLACE_LEFTS[0],
    findflag.PLACE_TOPS[-1] + findflag.PLACE_SIZE[1] - findflag.PLACE_TOPS[0],
)

# Entries that are no files, made here under each picture's name.
NOT_FILES = {
    "bad-link-loop.bmp": lambda path: os.symlink(os.path.basename(path), path),
    "bad-folder.bmp": os.mkdir,
    "bad-fifo.bmp": os.mkfifo,
}

# nameflag shows the same box whatever is wrong with the picture.
NAMEFLAG_ENTRIES = [
    "bad-100000x100000.bmp",
    "bad-png-renamed.bmp",
    "bad-rle8-run-overruns-row.bmp",
    "bad-link-loop.bmp",
]

# findflag's error report names the file and the reason. The click that
# sets up the next round is on the right place, or on a wrong one: then the
# answer window's picture fails first.
FINDFLAG_ENTRIES = [
    ("bad-100000x100000.bmp",
     "to nie jest poprawny plik BMP (rozmiar 100000 x 100000 jest za duży)", "right"),
    ("bad-png-renamed.bmp", "to nie jest poprawny plik BMP (nie zaczyna się od „BM”)", "right"),
    ("bad-24bit-pixels-cut-short.bmp", "to nie jest poprawny plik BMP (dane pikseli są niepełne)",
     "right"),
    ("bad-fifo.bmp", "to nie jest zwykły plik", "right"),
    ("bad-folder.bmp", "to jest folder, nie plik", "wrong"),
]

# The answer window's picture box, a client rectangle.
ANSWER_PICTURE = (16, 64, 345, 241)


def make_corpus_path():
    path = os.environ.get("VEXILO_MAKE_CORPUS")
    if not path:
        raise RuntimeError("VEXILO_MAKE_CORPUS is not set: point it at the build's make_corpus")
    return path


def whole(text):
    """A pattern matching exactly this text."""
    return "^" + re.escape(text) + "$"


def one_colour(ppm):
    """Whether a grab (PPM bytes) is all of one colour: an empty picture box
    shows the window behind it and nothing else."""
    m = re.match(rb"P6\s+\d+\s+\d+\s+(255|65535)\s", ppm)
    if not m:
        raise AssertionError("the grab is no PPM of 8 or 16 bits a channel")
    pixel = 3 if m.group(1) == b"255" else 6
    pixels = ppm[m.end():]
    return pixels == pixels[:pixel] * (len(pixels) // pixel)


def peak_memory(app):
    """The process's peak resident size in bytes (VmHWM)."""
    with open(f"/proc/{app.proc.pid}/status") as f:
        m = re.search(r"^VmHWM:\s*(\d+) kB$", f.read(), re.M)
    return int(m.group(1)) * 1024


def _remove(path):
    if os.path.isdir(path) and not os.path.islink(path):
        os.rmdir(path)
    else:
        os.unlink(path)


class PictureFolder:
    """The picture folder of a program copy: spoil() puts a corpus entry in
    place of every picture, restore() puts the good pictures back."""

    def __init__(self, folder, corpus):
        self.folder = os.path.realpath(folder)
        self.corpus = corpus
        self.good = {}
        for name in sorted(os.listdir(self.folder)):
            with open(os.path.join(self.folder, name), "rb") as f:
                self.good[name] = f.read()

    def spoil(self, entry):
        for name in self.good:
            path = os.path.join(self.folder, name)
            _remove(path)
            if entry in NOT_FILES:
                NOT_FILES[entry](path)
            else:
                shutil.copyfile(os.path.join(self.corpus, entry), path)

    def restore(self):
        for name, data in self.good.items():
            path = os.path.join(self.folder, name)
            _remove(path)
            with open(path, "wb") as f:
                f.write(data)


class BadPicturesTest(desktop.DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.corpus = tempfile.mkdtemp(prefix="vexilo-e2e-corpus-")
        cls.addClassCleanup(shutil.rmtree, cls.corpus, True)
        subprocess.run([make_corpus_path(), "--seeds", cls.corpus], check=True)

    def start_copy(self, name, title):
        """Starts a copy of the program; returns the program, its main window
        (active, its first round set up without a message) and its pictures."""
        path = self.program_copy(name)
        pictures = PictureFolder(
            os.path.join(os.path.dirname(path), os.pardir, "share", "vexilo", "nato!"),
            self.corpus,
        )
        app = self.start_program(path)
        main = app.window(title)
        app.wait_event(r"^activate$")
        return app, main, pictures

    def close_failure(self, app, title, text_pattern, shot=None):
        """Waits for the next message box, checks its title and text, saves
        a screenshot of it if `shot` names one, and closes it."""
        text = app.wait_event(r'^message "(.*)" "(.*)"$')
        self.assertEqual(text.group(1), title)
        self.assertRegex(text.group(2), text_pattern)
        app.window("^" + re.escape(title) + "$").wait_active()
        if shot:
            self.desktop.screenshot(shot)
        self.desktop.key("Return")
        app.wait_event(r"^message closed$")

    def assert_modest_and_running(self, app):
        peak = peak_memory(app)
        self.assertLess(peak, PEAK_MEMORY_LIMIT, f"peak memory {peak // 2**20} MB")
        self.assertTrue(app.running)

    def test_nameflag_empties_its_picture_and_goes_on(self):
        app, main, pictures = self.start_copy("nameflag", nameflag.MAIN_TITLE)
        target = int(app.wait_event(nameflag.ROUND).group(1))
        main.wait_active()
        app.assert_no_event(r"^message")
        shown = self.grab(main, NAMEFLAG_PICTURE)
        self.assertFalse(one_colour(shown))
        folder_error = f" Błąd w folderze {pictures.folder} "

        def answer_right():
            main.click(*nameflag.button_centre(target))
            app.wait_event(rf"^answer {target} right$")
            return int(app.wait_event(nameflag.ROUND).group(1))

        for i, entry in enumerate(NAMEFLAG_ENTRIES):
            with self.subTest(entry):
                pictures.spoil(entry)
                target = answer_right()
                shot = "nameflag-bad-picture" if i == 0 else None
                self.close_failure(app, "Error", whole(folder_error), shot)
                main.wait_active()
                app.assert_no_event(r"^(activate|round|message)")
                # Empty: not the flag of the round before under a new target.
                empty = self.grab(main, NAMEFLAG_PICTURE, unlike=shown)
                self.assertTrue(one_colour(empty))
                self.assert_modest_and_running(app)

                # The failed round stands: its target is judged right.
                pictures.restore()
                target = answer_right()
                app.assert_no_event(r"^message")
                shown = self.grab(main, NAMEFLAG_PICTURE, unlike=empty)
                self.assertFalse(one_colour(shown))

        self.desktop.key("Escape")
        self.close_failure(app, "nameflag", whole(" Twój wynik : 100 % - zaliczone !!"))
        self.assertEqual(app.wait_exit(), 0)

    def test_findflag_empties_its_places_and_goes_on(self):
        app, main, pictures = self.start_copy("findflag", findflag.MAIN_TITLE)
        current = findflag.next_round(app)
        main.wait_active()
        app.assert_no_event(r"^message")
        shown = self.grab(main, FINDFLAG_GRID)
        self.assertFalse(one_colour(shown))

        for i, (entry, reason, click) in enumerate(FINDFLAG_ENTRIES):
            with self.subTest(entry, click=click):
                report = (
                    "^"
                    + re.escape(f"Nie można wczytać obrazu „{pictures.folder}/")
                    + r"[a-z0-9]+\.bmp"
                    + re.escape(f"”: {reason}.")
                    + "$"
                )
                pictures.spoil(entry)
                if click == "right":
                    # The round set up by the click fails at its first picture.
                    main.click(*findflag.place_centre(current.place))
                    app.wait_event(rf"^click {current.place} right$")
                    current = findflag.next_round(app)
                    shot = "findflag-bad-picture" if i == 0 else None
                    self.close_failure(app, "findflag", report, shot)
                else:
                    # The answer window's picture fails and the click sets up
                    # no round; back in the main window, its round fails at
                    # its set-up.
                    k = findflag.wrong_place(current.place)
                    before = len(app.events())
                    main.click(*findflag.place_centre(k))
                    app.wait_event(rf"^click {k} wrong$")
                    self.close_failure(app, "findflag", report)
                    self.assertEqual(app.count(r"^round", before), 0)
                    answer = app.window(findflag.ANSWER_TITLE).wait_active()
                    app.assert_no_event(r"^(activate|round|message)")
                    # The name of the flag missed without a picture, not
                    # beside the flag the window showed before.
                    self.assertTrue(one_colour(self.grab(answer, ANSWER_PICTURE)))
                    self.desktop.key("Return")  # the answer window's OK
                    answer.wait_hidden()
                    app.wait_event(r"^activate$")
                    current = findflag.next_round(app)
                    self.close_failure(app, "findflag",
                                       whole(f"Problemy w folderze {pictures.folder}"))
                main.wait_active()
                app.assert_no_event(r"^(activate|round|message)")
                # The round failed at its first place: every place is empty,
                # none shows the round before's flags under the new name.
                empty = self.grab(main, FINDFLAG_GRID, unlike=shown)
                self.assertTrue(one_colour(empty))
                self.assert_modest_and_running(app)

                # The failed round stands as far as it got: its place is right.
                pictures.restore()
                main.click(*findflag.place_centre(current.place))
                app.wait_event(rf"^click {current.place} right$")
                current = findflag.next_round(app)
                app.assert_no_event(r"^message")
                shown = self.grab(main, FINDFLAG_GRID, unlike=empty)
                self.assertFalse(one_colour(shown))

        self.desktop.key("Escape")
        self.close_failure(app, "findflag", r"^ Twój wynik: \d+ %")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    desktop.main()
