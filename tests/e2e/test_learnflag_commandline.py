"""learnflag's command line, as a script runs it: without a window and
without a display, the chart, the flash cards and a test with its key
written as PDF files, and read back with poppler-utils (pdfinfo, pdftotext,
pdftoppm).

The program runs from a copy whose pictures are each of one colour (chart
place k gets atspi.flag_colour(k - 1)), so that a rendered page tells which
flag stands where. Each run gets the environment of a session without a
display: a HOME and runtime folder of its own, no DISPLAY, no
WAYLAND_DISPLAY, nothing of the desktop session's.
"""

import os
import re
import resource
import shutil
import signal
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import desktop
from test_learnflag import CHART, NAMES, Grab, chart_colours

TOOLS = ("pdfinfo", "pdftotext", "pdftoppm")
MM = 72 / 25.4  # a millimetre in PDF points
RENDER_DPI = 50


def required_tools(case):
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        message = ", ".join(missing) + " (poppler-utils) missing"
        if os.environ.get("VEXILO_E2E_REQUIRED"):
            case.fail(message)
        case.skipTest(message)


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"(?m)^Pages:\s+(\d+)$", info).group(1)), info


def pdf_text(path, page=None, raw=False):
    pages = ["-f", str(page), "-l", str(page)] if page else []
    return subprocess.run(["pdftotext", *(["-raw"] if raw else []), *pages, path, "-"],
                          capture_output=True, text=True, check=True).stdout


def pdf_words(path):
    """The words of each page with their boxes in points: a list (one item
    a page) of [(word, x0, y0, x1, y1)] in the order pdftotext reads them."""
    xhtml = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True,
                           check=True).stdout
    root = ElementTree.fromstring(xhtml)
    pages = []
    for page in root.iter("{http://www.w3.org/1999/xhtml}page"):
        pages.append([(w.text, float(w.get("xMin")), float(w.get("yMin")), float(w.get("xMax")),
                       float(w.get("yMax")))
                      for w in page.iter("{http://www.w3.org/1999/xhtml}word")])
    return pages


def find_phrase(words, phrase):
    """The box (x0, y0, x1, y1) of the words of phrase, one after the other
    among words; None if they are not there."""
    parts = phrase.split()
    for i in range(len(words) - len(parts) + 1):
        if [w[0] for w in words[i:i + len(parts)]] == parts:
            run = words[i:i + len(parts)]
            return (min(w[1] for w in run), min(w[2] for w in run), max(w[3] for w in run),
                    max(w[4] for w in run))
    return None


def render(path, page, dpi=RENDER_DPI):
    """Page of a PDF file as a Grab (8-bit PPM)."""
    ppm = subprocess.run(["pdftoppm", "-r", str(dpi), "-f", str(page), "-l", str(page),
                          "-singlefile", path], capture_output=True, check=True).stdout
    return Grab(ppm)


def colour_boxes(grab, colours, tolerance=2):
    """Where each colour shows on a rendered page: {index: (left, top,
    right, bottom)}, right and bottom just outside, in pixels. A page
    rendered smaller than its pictures averages their pixels, and may round
    a colour by one."""
    near = {}
    steps = range(-tolerance, tolerance + 1)
    for k, colour in enumerate(colours):
        for dr in steps:
            for dg in steps:
                for db in steps:
                    near[bytes((colour[0] + dr, colour[1] + dg, colour[2] + db))] = k
    boxes = {}
    pixels, width = grab.pixels, grab.width
    for offset in range(0, len(pixels) - 2, 3):
        k = near.get(pixels[offset:offset + 3])
        if k is None:
            continue
        x, y = (offset // 3) % width, (offset // 3) // width
        left, top, right, bottom = boxes.get(k, (x, y, x + 1, y + 1))
        boxes[k] = (min(left, x), min(top, y), max(right, x + 1), max(bottom, y + 1))
    return boxes


def centre(box):
    return (box[0] + box[2]) / 2, (box[1] + box[3]) / 2


class CommandLineTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.tree = tempfile.mkdtemp(prefix="learnflag-cli-")
        cls.addClassCleanup(shutil.rmtree, cls.tree, True)
        cls.program = desktop.copy_program("learnflag", cls.tree)
        cls.pictures = os.path.join(cls.tree, "share", "vexilo", "nato!")
        cls.colours = chart_colours(cls.pictures)

    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix="out-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.env = desktop.displayless_environment(self.folder)

    def run_program(self, *args, env=None, program=None, **kwargs):
        """Runs the program to its end: (status, stdout, stderr)."""
        full_env = dict(self.env)
        for name, value in (env or {}).items():
            if value is None:
                full_env.pop(name, None)
            else:
                full_env[name] = value
        done = subprocess.run([program or self.program, *args], env=full_env,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=desktop.TIMEOUT * 4, **kwargs)
        return done.returncode, done.stdout, done.stderr

    def out(self, name):
        return os.path.join(self.folder, name)

    def listing(self):
        return sorted(n for n in os.listdir(self.folder) if n not in ("home", "runtime"))

    # Help, version, and what makes no sense

    def test_help_and_version_need_no_display(self):
        status, out, err = self.run_program("--help")
        self.assertEqual((status, err), (0, ""))
        # Qt's own texts in Polish too, as in the window.
        for option in ("Sposób użycia:", "Opcje:", "--pdf <plik>", "--cards", "--test", "--count <liczba>",
                       "--groups <lista>", "--variant <numer>", "numeral", "substitute",
                       "special", "fiszki", "sprawdzian", "klucz",
                       "Wyświetla pomoc dotyczącą opcji wiersza poleceń.",
                       "Wyświetla pomoc, łącznie z opcjami biblioteki Qt."):
            self.assertIn(option, " ".join(out.split()))
        self.assertNotIn("Displays", out)
        # With Qt's options, Qt's words in Polish as well.
        status, out, err = self.run_program("--help-all")
        self.assertEqual((status, err), (0, ""))
        flat = " ".join(out.split())
        self.assertIn("Wtyczka QPA.", flat)
        self.assertIn("Tytuł pierwszego okna.", flat)
        for english in ("Displays", "QPA plugin.", "Title of the first window.",
                        "Restores the application"):
            self.assertNotIn(english, flat)
        status, out, err = self.run_program("--version")
        self.assertEqual((status, err), (0, ""))
        self.assertRegex(out, r"^learnflag \d+\.\d+\.\d+\n$")

    def test_a_command_line_that_makes_no_sense_writes_nothing(self):
        old = self.out("stary.pdf")
        new = self.out("nowy.pdf")
        cases = [
            (["--bogus"], "nieznana opcja --bogus"),
            (["--pdf", new, "--variant", "7"], "opcja --variant działa tylko z opcją --test"),
            (["--pdf", new, "--test", "--count", "33"], "--count przyjmuje liczbę flag od 1 do 32"),
            (["--pdf", old, "--test", "--count", "0"], "--count przyjmuje liczbę flag od 1 do 32"),
            (["--pdf", new, "--test", "--groups", "substitute", "--count", "20"],
             "--count 20: wybrane grupy mają tylko 4 flagi"),
            (["--pdf", old, "--test", "--groups", "numeral,flags"], "nieznana grupa flag"),
            (["--pdf", new, "--test", "--variant", "0"], "--variant przyjmuje liczbę całkowitą"),
            (["--pdf", old, "--cards", "--test"], "opcje --cards i --test wykluczają się"),
            (["--cards"], "opcja --cards działa tylko z opcją --pdf"),
            (["--pdf"], "po opcji --pdf brak wartości"),
            (["--pdf", new, old], "nieoczekiwany argument"),
        ]
        for args, error in cases:
            with self.subTest(args=args):
                with open(old, "wb") as f:
                    f.write(b"old")
                status, out, err = self.run_program(*args)
                self.assertEqual(status, 2)
                self.assertEqual(out, "")
                self.assertEqual(err.count("\n"), 1, err)
                self.assertTrue(err.startswith("learnflag: " + error), err)
                self.assertEqual(self.listing(), ["stary.pdf"])
                with open(old, "rb") as f:
                    self.assertEqual(f.read(), b"old")

    # Without a display

    def test_writes_the_chart_without_a_display_over_an_old_file(self):
        required_tools(self)
        path = self.out("tablica.pdf")
        # No display at all; an X display named that does not answer, and
        # Qt told to use it; a Wayland display named that does not answer.
        for env in ({}, {"DISPLAY": ":97", "QT_QPA_PLATFORM": "xcb"},
                    {"WAYLAND_DISPLAY": "wayland-97", "QT_QPA_PLATFORM": "wayland"}):
            with self.subTest(env=env):
                with open(path, "wb") as f:
                    f.write(b"old")
                status, out, err = self.run_program("--pdf", path, env=env)
                self.assertEqual((status, out, err), (0, "", ""))
                pages, info = pdf_pages(path)
                self.assertEqual(pages, 1)
                self.assertIn("Vexilo \N{EN DASH} tablica flag", info)
                flat = " ".join(pdf_text(path).split())
                for name in NAMES:
                    self.assertIn(" ".join(name.split()), flat)
                self.assertEqual(self.listing(), ["tablica.pdf"])

    def test_qts_own_options_are_taken_by_qt(self):
        # Qt's options, for a window, around ours: the document is written
        # all the same, on no display; -platform included.
        required_tools(self)
        path = self.out("tablica.pdf")
        status, out, err = self.run_program("-platform", "xcb", "-style=fusion", "--pdf", path,
                                            "-reverse", "-qwindowtitle", "x y", "-style", "windows")
        self.assertEqual((status, out, err), (0, "", ""))
        self.assertEqual(pdf_pages(path)[0], 1)
        # Qt's options alone ask for the window, which there is no display
        # for; one of ours among them that makes no sense is said as such.
        status, out, err = self.run_program("-platform", "xcb", "-reverse")
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err.count("\n"), 1, err)
        self.assertTrue(err.startswith("learnflag: potrzebuje pulpitu graficznego"), err)
        status, out, err = self.run_program("-style", "fusion", "--bogus")
        self.assertEqual((status, out, err), (2, "", "learnflag: nieznana opcja --bogus\n"))
        self.assertEqual(self.listing(), ["tablica.pdf"])

    # The flash cards

    def test_cards_have_every_name_behind_its_flag(self):
        required_tools(self)
        path = self.out("fiszki.pdf")
        status, out, err = self.run_program("--pdf", path, "--cards")
        self.assertEqual((status, out, err), (0, "", ""))
        pages, info = pdf_pages(path)
        self.assertEqual(pages, 8)
        width = float(re.search(r"(?m)^Page size:\s+([\d.]+) x", info).group(1))
        words = pdf_words(path)
        seen = []
        for sheet in range(4):
            boxes = colour_boxes(render(path, 2 * sheet + 1), self.colours)
            self.assertEqual(sorted(boxes), list(range(8 * sheet, 8 * sheet + 8)))
            scale = 72 / RENDER_DPI
            names = words[2 * sheet + 1]
            for k in range(8 * sheet, 8 * sheet + 8):
                with self.subTest(flag=NAMES[k]):
                    box = boxes.get(k)
                    self.assertIsNotNone(box, "the picture is not on its page")
                    px, py = (c * scale for c in centre(box))
                    name = find_phrase(names, NAMES[k])
                    self.assertIsNotNone(name, "the name is not on the page after it")
                    nx, ny = centre(name)
                    # Turned over the long edge: the same height, the
                    # mirror image across the page.
                    self.assertAlmostEqual(nx, width - px, delta=3 * MM)
                    self.assertAlmostEqual(ny, py, delta=3 * MM)
                    # Not on the pictures' page.
                    self.assertIsNone(find_phrase(words[2 * sheet], NAMES[k]))
                    seen.append(k)
        self.assertEqual(seen, list(range(32)))

    # The test and its key

    def key_of(self, path, page):
        """The key's lines, number -> name, from its page: after the line
        of what the test was made of and its command line, up to the foot."""
        tokens = pdf_text(path, page, raw=True).split()
        start = tokens.index("--variant") + 2
        key, number = {}, None
        for token in tokens[start:tokens.index("Wariant")]:
            if re.fullmatch(r"\d+\.", token):
                number = int(token[:-1])
                key[number] = []
            elif number is not None:
                key[number].append(token)
        return {n: " ".join(words) for n, words in key.items()}

    def asked(self, path, count):
        """The flags the test's first page shows, number -> chart place,
        told by the colour of the picture right of each number."""
        scale = 72 / RENDER_DPI
        numbers = {int(w[0][:-1]): w for w in pdf_words(path)[0] if re.fullmatch(r"\d+\.", w[0])}
        boxes = colour_boxes(render(path, 1), self.colours)
        self.assertEqual(len(boxes), count)
        asked = {}
        for number, (_, x0, y0, x1, y1) in numbers.items():
            for k, box in boxes.items():
                left, top, right, bottom = (c * scale for c in box)
                if top <= (y0 + y1) / 2 <= bottom and 0 < left - x1 < 10 * MM:
                    asked[number] = k
        self.assertEqual(sorted(asked), list(range(1, count + 1)), "numbers without pictures")
        return asked

    def test_a_test_and_its_key_made_again_from_its_variant(self):
        required_tools(self)
        path = self.out("sprawdzian.pdf")
        args = ("--test", "--count", "12", "--groups", "numeral,special")
        status, out, err = self.run_program("--pdf", path, *args)
        self.assertEqual((status, err), (0, ""))
        self.assertRegex(out, r"^\d+\n$")  # the variant drawn, alone
        variant = int(out)
        self.assertTrue(1 <= variant <= 999999)

        pages, info = pdf_pages(path)
        self.assertEqual(pages, 2)
        self.assertIn(f"wariant {variant}", info)
        test = " ".join(pdf_text(path, 1).split())
        for text in ("Imię i nazwisko:", "Data:", "Wynik:", "/ 12"):
            self.assertIn(text, test)
        for page in (1, 2):
            self.assertIn(f"Wariant {variant}", pdf_text(path, page))
        self.assertIn("Klucz odpowiedzi", pdf_text(path, 2))
        self.assertNotIn("Klucz odpowiedzi", test)

        # The key names the flags shown, number by number: twelve of the
        # numeral pennants and the special flags, none twice.
        key = self.key_of(path, 2)
        asked = self.asked(path, 12)
        self.assertEqual(key, {n: NAMES[k] for n, k in asked.items()})
        self.assertEqual(len(set(asked.values())), 12)
        self.assertTrue(all(k < 10 or k >= 14 for k in asked.values()), asked)

        # The same variant: the same document, without a word on stdout.
        again = self.out("znowu.pdf")
        status, out, err = self.run_program("--pdf", again, *args, "--variant", str(variant))
        self.assertEqual((status, out, err), (0, "", ""))
        self.assertEqual(pdf_text(again), pdf_text(path))
        # Another variant, another test.
        other = self.out("inny.pdf")
        status, _, _ = self.run_program("--pdf", other, *args, "--variant", str(variant + 1))
        self.assertEqual(status, 0)
        self.assertNotEqual(self.key_of(other, 2), key)

    def test_every_flag_asked_on_three_pages_and_the_key_on_a_fourth(self):
        required_tools(self)
        path = self.out("wszystkie.pdf")
        status, out, _ = self.run_program("--pdf", path, "--test", "--count", "32",
                                          "--variant", "5")
        self.assertEqual((status, out), (0, ""))
        self.assertEqual(pdf_pages(path)[0], 4)
        self.assertEqual(sorted(self.key_of(path, 4).values()), sorted(NAMES))

    def test_each_answer_line_has_room_for_the_longest_name(self):
        # Under each picture, a line some 70 mm long or more: room for
        # "GROUP / FLOTILLA" in a pupil's hand. The pictures no smaller than
        # 27 x 19 mm (each fills its frame in width or in height).
        required_tools(self)
        path = self.out("linie.pdf")
        status, _, _ = self.run_program("--pdf", path, "--test", "--count", "32", "--variant", "2")
        self.assertEqual(status, 0)
        dpi = 100
        mm = dpi / 25.4
        for page, count in ((1, 12), (2, 14), (3, 6)):
            grab = render(path, page, dpi)
            boxes = colour_boxes(grab, self.colours)
            self.assertEqual(len(boxes), count, f"page {page}")
            pixels, width = grab.pixels, grab.width

            def dark(x, y):
                offset = 3 * (y * width + x)
                return sum(pixels[offset:offset + 3]) < 3 * 100

            for k, (left, top, right, bottom) in boxes.items():
                with self.subTest(page=page, flag=NAMES[k]):
                    self.assertGreaterEqual(max((right - left) / (27 * mm),
                                                (bottom - top) / (19 * mm)), 0.95)
                    # The longest dark run on a row within 15 mm under the
                    # picture, from the picture's column rightwards.
                    longest = 0
                    for y in range(bottom, min(grab.height, bottom + int(15 * mm))):
                        run = 0
                        for x in range(max(0, left - int(5 * mm)), width):
                            run = run + 1 if dark(x, y) else 0
                            longest = max(longest, run)
                    self.assertGreaterEqual(longest / mm, 70)

    def key_summary(self, path, page):
        """The key's line of what the test was made of, and the command
        line under it."""
        lines = [line.strip() for line in pdf_text(path, page).splitlines() if line.strip()]
        summary = next(line for line in lines if line.startswith("Liczba flag:"))
        command = next(line for line in lines if line.startswith("learnflag "))
        return summary, command

    def test_the_key_names_the_choice_and_its_command_line_makes_the_test_again(self):
        required_tools(self)
        cases = [
            # Three flags of two groups: the key names both groups, whichever
            # the flags drawn came from.
            (["--count", "3", "--groups", "numeral,special", "--variant", "1"],
             "Liczba flag: 3, grupy: proporce cyfrowe, flagi specjalne, wariant 1.", 3,
             "numeral,special"),
            # Without --count, one group: all it holds, as the dialog has it.
            (["--groups", "numeral", "--variant", "48213"],
             "Liczba flag: 10, grupy: proporce cyfrowe, wariant 48213.", 10, "numeral"),
            (["--groups", "substitute"], "Liczba flag: 4, grupy: proporce zastępcze, wariant {}.",
             4, "substitute"),
            # The longest command line there is: whole, to be typed back.
            (["--count", "32", "--variant", "2147483647"],
             "Liczba flag: 32, grupy: proporce cyfrowe, proporce zastępcze, flagi specjalne, "
             "wariant 2147483647.", 32, "numeral,substitute,special"),
            # Nothing chosen: twenty of all groups, a new variant.
            ([], "Liczba flag: 20, grupy: proporce cyfrowe, proporce zastępcze, flagi "
                 "specjalne, wariant {}.", 20, "numeral,substitute,special"),
        ]
        for args, summary, count, groups in cases:
            with self.subTest(args=args):
                path = self.out("sprawdzian.pdf")
                status, out, err = self.run_program("--pdf", path, "--test", *args)
                self.assertEqual((status, err), (0, ""))
                variant = int(out) if out else int(args[args.index("--variant") + 1])
                pages = pdf_pages(path)[0]
                shown, command = self.key_summary(path, pages)
                self.assertEqual(shown, summary.format(variant))
                self.assertRegex(pdf_text(path, 1), rf"/\s*{count}\n")
                self.assertEqual(len(self.key_of(path, pages)), count)
                # The command line, typed into a shell where the teacher is,
                # makes the same test: the same pictures in the same order.
                self.assertEqual(command, f"learnflag --pdf sprawdzian-{variant}.pdf --test "
                                          f"--count {count} --groups {groups} --variant {variant}")
                env = dict(self.env, PATH=os.path.dirname(self.program) + os.pathsep
                           + self.env.get("PATH", "/usr/bin:/bin"))
                done = subprocess.run(["sh", "-c", command], cwd=self.folder, env=env,
                                      stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                      timeout=desktop.TIMEOUT * 4)
                self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "", ""))
                again = self.out(f"sprawdzian-{variant}.pdf")
                self.assertEqual(pdf_text(again), pdf_text(path))
                if pages == 2:
                    self.assertEqual(self.asked(again, count), self.asked(path, count))
                os.remove(again)
                os.remove(path)

    # Standard output

    def test_a_test_into_a_pipe(self):
        # "-" is standard output: the document goes into the pipe, the new
        # variant to standard error, as the one line there.
        required_tools(self)
        full_env = dict(self.env)
        done = subprocess.run([self.program, "--pdf", "-", "--test", "--groups", "special"],
                              env=full_env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=desktop.TIMEOUT * 4)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertRegex(done.stderr.decode(), r"^\d+\n$")
        variant = int(done.stderr)
        self.assertTrue(done.stdout.startswith(b"%PDF-"))
        self.assertTrue(done.stdout.rstrip().endswith(b"%%EOF"))
        path = self.out("z-potoku.pdf")
        with open(path, "wb") as f:
            f.write(done.stdout)
        pages, info = pdf_pages(path)
        self.assertEqual(pages, 3)
        self.assertIn(f"wariant {variant}", info)
        # No file named "-" anywhere.
        self.assertEqual(self.listing(), ["z-potoku.pdf"])
        # The chart and a test with its variant given: nothing but the PDF.
        for args in ([], ["--test", "--variant", "3"], ["--cards"]):
            with self.subTest(args=args):
                done = subprocess.run([self.program, "--pdf", "-", *args], env=full_env,
                                      stdin=subprocess.DEVNULL, capture_output=True,
                                      timeout=desktop.TIMEOUT * 4)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertTrue(done.stdout.startswith(b"%PDF-"))

    def test_standard_output_that_takes_nothing_fails_in_one_line(self):
        # A pipe whose reader has gone, and a full device: status 1, and one
        # line that says why; the variant is not told, as no test was made.
        reader, writer = os.pipe()
        os.close(reader)
        try:
            done = subprocess.run([self.program, "--pdf", "-", "--test"], env=self.env,
                                  stdin=subprocess.DEVNULL, stdout=writer,
                                  stderr=subprocess.PIPE, timeout=desktop.TIMEOUT * 4)
        finally:
            os.close(writer)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr.decode(),
                         "learnflag: nie udało się zapisać dokumentu na standardowe wyjście: "
                         "odbiorca zamknął potok\n")
        if os.path.exists("/dev/full"):
            with open("/dev/full", "wb") as full:
                done = subprocess.run([self.program, "--pdf", "-", "--cards"], env=self.env,
                                      stdin=subprocess.DEVNULL, stdout=full,
                                      stderr=subprocess.PIPE, timeout=desktop.TIMEOUT * 4)
            self.assertEqual(done.returncode, 1)
            self.assertEqual(done.stderr.decode(),
                             "learnflag: nie udało się zapisać dokumentu na standardowe wyjście: "
                             "brak miejsca na dysku\n")
        self.assertEqual(self.listing(), [])

    def test_a_closed_standard_output_fails_before_anything_is_written(self):
        # Started with standard output closed (">&-"): what was to go there
        # (the document, or the new variant) is not lost unsaid, and no file
        # of the program takes the closed descriptor's place.
        path = self.out("t.pdf")
        for args, error in (
                (["--pdf", "-", "--cards"], "nie udało się zapisać dokumentu na standardowe "
                                            "wyjście: wyjście jest zamknięte"),
                (["--pdf", path, "--test"], "nie da się wypisać wariantu: standardowe wyjście "
                                            "jest zamknięte")):
            with self.subTest(args=args):
                done = subprocess.run([self.program, *args], env=self.env,
                                      stdin=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                      preexec_fn=lambda: os.close(1),
                                      timeout=desktop.TIMEOUT * 4)
                self.assertEqual((done.returncode, done.stderr.decode()),
                                 (1, f"learnflag: {error}\n"))
                self.assertEqual(self.listing(), [])
        # Nothing to say there: a test of a given variant is written.
        done = subprocess.run([self.program, "--pdf", path, "--test", "--variant", "4"],
                              env=self.env, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              preexec_fn=lambda: os.close(1), timeout=desktop.TIMEOUT * 4)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(self.listing(), ["t.pdf"])

    # Outside a login session

    def test_outside_a_session_nothing_is_said_and_nothing_left(self):
        # From cron: no runtime folder (XDG_RUNTIME_DIR). A run that
        # succeeds says only what it promises; one that fails, one line; and
        # nothing is left in the temporary folder.
        tmp = self.out("tmp")
        os.mkdir(tmp)
        env = {"XDG_RUNTIME_DIR": None, "TMPDIR": tmp}
        path = self.out("tablica.pdf")
        self.assertEqual(self.run_program("--pdf", path, env=env), (0, "", ""))
        status, out, err = self.run_program("--pdf", self.out("t.pdf"), "--test", env=env)
        self.assertEqual((status, err), (0, ""))
        self.assertRegex(out, r"^\d+\n$")
        self.assertEqual(self.run_program("--help", env=env)[0], 0)
        status, out, err = self.run_program("--pdf", self.out("brak/t.pdf"), env=env)
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err.count("\n"), 1, err)
        self.assertEqual(os.listdir(tmp), [])
        self.assertEqual(self.listing(), ["t.pdf", "tablica.pdf", "tmp"])

    # What cannot be written

    def assert_failed(self, status, out, err, path):
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err.count("\n"), 1, err)
        self.assertTrue(err.startswith(f"learnflag: nie udało się zapisać pliku {path}: "), err)

    def test_a_full_filesystem_leaves_the_old_file_whole(self):
        # A filesystem of 64 KiB of its own (a tmpfs, in a user and mount
        # namespace), far less than the cards take; where the machine allows
        # no such namespace, a limit on the size of a file instead.
        unshare = shutil.which("unshare")
        script = ('mount -t tmpfs -o size=64k vexilo-full "$0" || exit 77; '
                  'printf old > "$0/fiszki.pdf"; '
                  '"$1" --pdf "$0/fiszki.pdf" --cards; echo "status $?"; '
                  'cat "$0/fiszki.pdf"; echo; ls -A "$0"')
        disk = self.out("dysk")
        os.mkdir(disk)
        path = os.path.join(disk, "fiszki.pdf")
        ran = (subprocess.run([unshare, "--user", "--map-root-user", "--mount", "sh", "-c", script,
                               disk, self.program], env=self.env, capture_output=True, text=True,
                              timeout=desktop.TIMEOUT * 4) if unshare else None)
        if ran and ran.returncode != 77:
            self.assertEqual(ran.stdout, "status 1\nold\nfiszki.pdf\n")
            self.assert_failed(1, "", ran.stderr, path)
            self.assertIn("brak miejsca na dysku", ran.stderr)
        else:
            with open(path, "wb") as f:
                f.write(b"old")

            def small_files():
                resource.setrlimit(resource.RLIMIT_FSIZE, (64 * 1024, 64 * 1024))
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

            self.assert_failed(*self.run_program("--pdf", path, "--cards",
                                                 preexec_fn=small_files), path)
            with open(path, "rb") as f:
                self.assertEqual(f.read(), b"old")
            self.assertEqual(os.listdir(disk), ["fiszki.pdf"])

    def test_a_folder_that_is_not_there(self):
        path = self.out(os.path.join("brak", "tablica.pdf"))
        self.assert_failed(*self.run_program("--pdf", path), path)
        self.assertEqual(self.listing(), [])

    def test_a_picture_that_cannot_be_read_writes_nothing(self):
        tree = tempfile.mkdtemp(prefix="learnflag-spoilt-")
        self.addCleanup(shutil.rmtree, tree, True)
        program = desktop.copy_program("learnflag", tree)
        missing = os.path.join(tree, "share", "vexilo", "nato!", CHART[19][0])
        os.remove(missing)
        for args in ((), ("--cards",), ("--test", "--count", "32")):
            with self.subTest(args=args):
                path = self.out("plik.pdf")
                status, out, err = self.run_program("--pdf", path, *args, program=program)
                self.assert_failed(status, out, err, path)
                self.assertIn(os.path.normpath(missing), err)
                self.assertEqual(self.listing(), [])
        # A test that does not ask about that flag is made.
        status, out, _ = self.run_program("--pdf", self.out("plik.pdf"), "--test", "--groups",
                                          "numeral", "--count", "10", program=program)
        self.assertEqual(status, 0)


if __name__ == "__main__":
    desktop.main()
