"""The class report from the command line, as a teacher's script makes it:
learnflag --pdf FILE --report FILE_OR_FOLDER..., without a window and
without a display, of learners' progress files written here, read back
with poppler-utils (pdfinfo, pdftotext).

Each run gets the environment of a session without a display: a HOME,
data and runtime folder of its own, no DISPLAY, nothing of the desktop
session's.
"""

import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import desktop
from test_learnflag_commandline import pdf_pages, required_tools


def pdf_text(path, layout=False):
    """The text of every page, blanks that keep a flag's name together
    read as blanks."""
    text = subprocess.run(["pdftotext", *(["-layout"] if layout else []), path, "-"],
                          capture_output=True, text=True, check=True).stdout
    return text.replace("\N{NO-BREAK SPACE}", " ")


def progress(learner, flags, series=(("2026-12-18", 20, 15),), **unknown):
    """A progress file's contents: flags {name: (box, right, wrong,
    {taken: count})}."""
    return json.dumps({
        "format": "vexilo-progress", "version": 1, "learner": learner,
        "flags": {name: {"box": box, "due": "2026-12-20", "right": right, "wrong": wrong,
                         "confusions": confusions}
                  for name, (box, right, wrong, confusions) in flags.items()},
        "series": [{"date": d, "asked": a, "right": r} for d, a, r in series],
        **unknown,
    }, ensure_ascii=False, indent=2)


class ReportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.tree = tempfile.mkdtemp(prefix="learnflag-report-")
        cls.addClassCleanup(shutil.rmtree, cls.tree, True)
        cls.program = desktop.copy_program("learnflag", cls.tree, pictures=False)

    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix="class-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.env = desktop.displayless_environment(self.folder)
        self.env["XDG_DATA_HOME"] = os.path.join(self.env["HOME"], "dane")
        # A class's folder as learnflag leaves it: the learners' files, the
        # last learner's name, a file set aside, and one spoilt by hand.
        self.klasa = self.path("3b")
        os.mkdir(self.klasa)
        self.write("3b/Ala-Kowalska-1.json", progress("Ala Kowalska", {
            "PORT": (4, 6, 1, {"STARBOARD": 1}),
            "STARBOARD": (2, 3, 4, {"PORT": 3, "SPEED": 1}),
            "1 (ONE)": (5, 9, 0, {}),
            "GROUP / FLOTILLA": (4, 5, 0, {}),
        }, klasa="3b"))
        self.write("3b/Zaneta-Lecka-2.json", progress("Żaneta Łęcka", {
            "PORT": (1, 1, 2, {"STARBOARD": 2}),
            "1 (ONE)": (4, 4, 1, {"7 (SEVEN)": 1}),
            "1 ZASTĘPCZA": (3, 2, 0, {}),
        }, series=(("2026-12-10", 20, 11), ("2026-12-16", 10, 9))))
        self.write("3b/ostatni-uczen.txt", "Ala Kowalska\n")
        self.write("3b/Ola-3.json.odlozony-20261201-101010", "{")
        self.write("3b/zepsuty.json", '{"format": "vexilo-progress", "version": 1, "learner": ')
        self.write("obcy.json", '{"name": "not ours"}')
        self.write("nowszy.json", '{"format": "vexilo-progress", "version": 9, "learner": "X"}')
        self.write("Kuba.json", progress("Kuba Nowak", {}, series=()))

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8") as f:
            f.write(text)

    def run_program(self, *args):
        done = subprocess.run([self.program, *args], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=desktop.TIMEOUT * 4)
        return done.returncode, done.stdout, done.stderr

    def listing(self, folder=None):
        return sorted(os.listdir(folder or self.folder))

    def test_the_report_of_a_class(self):
        required_tools(self)
        pdf = self.path("raport.pdf")
        with open(pdf, "wb") as f:
            f.write(b"old")
        status, out, err = self.run_program(
            "--pdf", pdf, "--report", self.klasa, self.path("Kuba.json"), self.path("obcy.json"),
            self.path("nowszy.json"), self.path("brak.json"), self.klasa)
        self.assertEqual((status, out), (0, ""), err)
        # Each file that cannot be read named on its line, with the reason.
        unreadable = {
            self.path("3b/zepsuty.json"): "to nie jest poprawny JSON",
            self.path("obcy.json"): "to nie jest plik postępów",
            self.path("nowszy.json"): "nowsza wersja programu",
            self.path("brak.json"): "nie ma takiego pliku",
        }
        lines = err.splitlines()
        self.assertEqual(len(lines), len(unreadable), err)
        for line, (file, reason) in zip(lines, unreadable.items()):
            self.assertTrue(line.startswith(f"learnflag: nie udało się odczytać pliku {file}: "),
                            line)
            self.assertIn(reason, line)

        pages, info = pdf_pages(pdf)
        self.assertGreaterEqual(pages, 2)
        self.assertRegex(info, r"(?m)^Title:\s+Raport klasy$")
        self.assertRegex(info, r"(?m)^Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\)$")
        text = pdf_text(pdf)
        flat = " ".join(text.split())
        self.assertIn("Raport klasy", flat)
        self.assertIn("Uczniów: 3.", flat)
        # Each learner in the table, and on a page of their own confusions.
        for name in ("Ala Kowalska", "Żaneta Łęcka", "Kuba Nowak"):
            self.assertEqual(flat.count(name), 2, name)
            self.assertIn("Pomyłki: " + name, flat)
        # The files not read are named in the report too, and nothing set
        # aside or of another kind is read. A long path is broken over lines
        # at a slash or after a hyphen (which pdftotext then drops, joining
        # the word), and pdftotext may read the reason's first line between
        # its pieces: each folder and the name, in order.
        unbroken = "".join(text.split()).replace("-", "")
        for file in unreadable:
            at = 0
            for part in filter(None, file.replace("-", "").split("/")):
                found = unbroken.find(part, at)
                self.assertGreaterEqual(found, 0, f"{part} of {file}")
                at = found + len(part)
        self.assertNotIn("odlozony", flat)

        layout = pdf_text(pdf, layout=True)
        # Per learner: the flags in boxes 4 and 5, the answers (of them
        # right) and the last day of practice.
        self.assertRegex(layout, r"Ala Kowalska\s+3: 1 \(ONE\), GROUP / FLOTILLA, PORT\s+"
                                 r"28\s+23\s+18\.12\.2026")
        self.assertRegex(layout, r"Żaneta Łęcka\s+1: 1 \(ONE\)\s+10\s+7\s+16\.12\.2026")
        self.assertRegex(layout, r"Kuba Nowak\s+—\s+0\s+0\s+—")
        # Per flag, the hardest first, by the share of wrong answers learner
        # by learner: STARBOARD (4 of 7 at Ala) before PORT (1 of 7 and 2
        # of 3) before 1 (ONE) (none and 1 of 5) before 1 ZASTĘPCZA (none
        # wrong, before GROUP / FLOTILLA in chart order).
        rows = {name: layout.find("\n" + name + "  ") for name in
                ("STARBOARD", "PORT", "1 (ONE)", "1 ZASTĘPCZA", "GROUP / FLOTILLA")}
        for name, at in rows.items():
            self.assertGreater(at, 0, name)
        self.assertLess(rows["STARBOARD"], rows["PORT"])
        self.assertLess(rows["PORT"], rows["1 (ONE)"])
        self.assertLess(rows["1 (ONE)"], rows["1 ZASTĘPCZA"])
        self.assertLess(rows["1 ZASTĘPCZA"], rows["GROUP / FLOTILLA"])
        # The share with a decimal comma, the learners asked, those who
        # know it. (pdftotext may read "2 z 3", right-aligned, without its
        # blanks.)
        self.assertRegex(layout, r"\n1 \(ONE\)\s+10,0 %\s+2\s+2 ?z ?3\s+13\s+1\n")
        self.assertRegex(layout, r"\nSTARBOARD\s+57,1 %\s+1\s+0 ?z ?3\s+3\s+4\n")
        self.assertRegex(layout, r"\nPORT\s+40,5 %\s+2\s+1 ?z ?3\s+7\s+3\n")
        # The flags nobody was asked, apart.
        self.assertIn("Flagi jeszcze nie ćwiczone", flat)
        self.assertNotIn("\nCORPEN  ", layout)
        self.assertIn("CORPEN", flat)
        # The pairs, both names on one line, either way round added up, the
        # most frequent first.
        pairs = re.findall(r"(?m)^(\S.*? — .*?)\s{2,}(\d+)$", layout)
        self.assertEqual(pairs[:3], [("PORT — STARBOARD", "6"), ("1 (ONE) — 7 (SEVEN)", "1"),
                                     ("SPEED — STARBOARD", "1")])
        # Nothing left beside the report, the class's folder as it was.
        self.assertEqual(self.listing(), ["3b", "Kuba.json", "home", "nowszy.json", "obcy.json",
                                          "raport.pdf", "runtime"])
        self.assertEqual(len(self.listing(self.klasa)), 5)

    def test_to_standard_output(self):
        # "-" for the file, as for the other documents: the report into a
        # pipe, what cannot be read on stderr; nothing at all when no file
        # can be read.
        done = subprocess.run([self.program, "--pdf", "-", "--report", self.klasa], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=desktop.TIMEOUT * 4)
        self.assertEqual(done.returncode, 0)
        self.assertTrue(done.stdout.startswith(b"%PDF-"))
        self.assertTrue(done.stdout.rstrip().endswith(b"%%EOF"))
        self.assertIn("zepsuty.json", done.stderr.decode())
        done = subprocess.run([self.program, "--pdf", "-", "--report", self.path("obcy.json")],
                              env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=desktop.TIMEOUT * 4)
        self.assertEqual((done.returncode, done.stdout), (1, b""))
        self.assertEqual(done.stderr.decode().splitlines()[-1],
                         "learnflag: nie odczytano żadnego pliku postępów; nie zapisano "
                         "dokumentu na standardowe wyjście")
        self.assertEqual(self.listing(), ["3b", "Kuba.json", "home", "nowszy.json", "obcy.json",
                                          "runtime"])

    def test_help(self):
        status, out, err = self.run_program("--help")
        self.assertEqual((status, err), (0, ""))
        for text in ("learnflag --pdf PLIK --report PLIK_LUB_FOLDER...", "--report",
                     "raport klasy z plików postępów uczniów", "[PLIK_LUB_FOLDER...]"):
            self.assertIn(text, out)

    def test_statuses(self):
        old = self.path("raport.pdf")
        empty = self.path("pusty")
        os.mkdir(empty)
        cases = [
            # None could be read: status 1, nothing written.
            ((self.path("obcy.json"), self.path("nowszy.json")), 1,
             "nie odczytano żadnego pliku postępów; nie zapisano pliku " + old),
            ((empty,), 1, "nie odczytano żadnego pliku postępów"),
            ((self.path("brak"),), 1, "nie odczytano żadnego pliku postępów"),
        ]
        for sources, expected, said in cases:
            with self.subTest(sources=sources):
                with open(old, "wb") as f:
                    f.write(b"old")
                status, out, err = self.run_program("--pdf", old, "--report", *sources)
                self.assertEqual((status, out), (expected, ""))
                self.assertTrue(err.splitlines()[-1].startswith("learnflag: " + said), err)
                with open(old, "rb") as f:
                    self.assertEqual(f.read(), b"old")
        # A command line that makes no sense: status 2, one line.
        for args, said in (
                (("--pdf", old, "--report"), "--report wymaga co najmniej jednego pliku"),
                (("--report", self.klasa), "opcja --report działa tylko z opcją --pdf"),
                (("--pdf", old, "--report", self.klasa, "--cards"),
                 "opcje --report i --cards wykluczają się"),
                (("--pdf", old, self.klasa), "nieoczekiwany argument")):
            with self.subTest(args=args):
                status, out, err = self.run_program(*args)
                self.assertEqual((status, out), (2, ""))
                self.assertEqual(err.count("\n"), 1, err)
                self.assertTrue(err.startswith("learnflag: " + said), err)
                with open(old, "rb") as f:
                    self.assertEqual(f.read(), b"old")
        # A PDF that cannot be written: status 1, the file and the reason.
        nowhere = self.path(os.path.join("brak", "raport.pdf"))
        status, out, err = self.run_program("--pdf", nowhere, "--report", self.klasa)
        self.assertEqual((status, out), (1, ""))
        self.assertTrue(err.splitlines()[-1].startswith(
            f"learnflag: nie udało się zapisać pliku {nowhere}: "), err)
        self.assertFalse(os.path.exists(os.path.dirname(nowhere)))
        # Read from the folder: the damaged file named, status 0.
        status, _, err = self.run_program("--pdf", old, "--report", self.klasa)
        self.assertEqual(status, 0)
        self.assertIn("zepsuty.json", err)

    def test_special_files_and_names_that_move_the_terminal(self):
        # A FIFO, a device and a link to one, in the folder or named: each
        # refused without a byte read, named on stderr and in the report,
        # and nothing waits. A file's name with terminal escapes is printed
        # with them as escapes: it sets no title and clears no screen.
        folder = self.path("specjalne")
        os.mkdir(folder)
        with open(os.path.join(folder, "kuba.json"), "w", encoding="utf-8") as f:
            f.write(progress("Kuba Nowak", {}, series=()))
        os.mkfifo(os.path.join(folder, "potok.json"))
        os.symlink("/dev/zero", os.path.join(folder, "zero.json"))
        escaped = "\x1b]0;tytul\x07\x1b[2Jx.json"
        with open(os.path.join(folder, escaped), "w", encoding="utf-8") as f:
            f.write("{")
        named_fifo = self.path("nazwany.json")
        os.mkfifo(named_fifo)
        pdf = self.path("raport.pdf")
        status, out, err = self.run_program("--pdf", pdf, "--report", folder, named_fifo,
                                            "/dev/zero")
        self.assertEqual((status, out), (0, ""), err)
        self.assertNotIn("\x1b", err)
        self.assertNotIn("\x07", err)
        lines = err.splitlines()
        for file, reason in ((os.path.join(folder, "\\e]0;tytul\\x07\\e[2Jx.json"), ""),
                             (os.path.join(folder, "potok.json"), "potok (FIFO)"),
                             (os.path.join(folder, "zero.json"), "dowiązanie symboliczne"),
                             (named_fifo, "potok (FIFO)"),
                             ("/dev/zero", "urządzenie")):
            said = f"learnflag: nie udało się odczytać pliku {file}: "
            self.assertTrue(any(line.startswith(said) and reason in line for line in lines),
                            f"{said}{reason} not in {err!r}")
        text = pdf_text(pdf)
        for name in ("potok.json", "zero.json", "nazwany.json", "/dev/zero"):
            self.assertIn(name, text)

    def test_a_report_of_many_pages(self):
        # Forty learners with long names and every flag known: the tables go
        # on over pages, each page numbered, every learner there once.
        required_tools(self)
        names = ["1 (ONE)", "2 (TWO)", "CODE or ANSWER", "GROUP / FLOTILLA", "1 ZASTĘPCZA",
                 "PORT", "STARBOARD", "SPEED"]
        klasa = self.path("duza")
        os.mkdir(klasa)
        learners = [f"Uczeń numer {i:02d} " + "Bardzo-Długie-Nazwisko" * (i % 4) for i in
                    range(40)]
        for i, learner in enumerate(learners):
            with open(os.path.join(klasa, f"{i:02d}.json"), "w", encoding="utf-8") as f:
                f.write(progress(learner, {n: (1 + (i + j) % 5, i, j, {names[j - 1]: 1} if j else {})
                                           for j, n in enumerate(names)}))
        pdf = self.path("duzy.pdf")
        status, out, err = self.run_program("--pdf", pdf, "--report", klasa)
        self.assertEqual((status, out, err), (0, "", ""))
        pages, _ = pdf_pages(pdf)
        self.assertGreaterEqual(pages, 3)
        flat = " ".join(pdf_text(pdf).split())
        for page in range(1, pages + 1):
            self.assertIn(f"strona {page} z {pages}", flat)
        # Every learner in the table and on a page of their own.
        for i in range(40):
            self.assertEqual(flat.count(f"Uczeń numer {i:02d}"), 2, i)


if __name__ == "__main__":
    desktop.main()
