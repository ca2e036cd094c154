"""learnflag's practice on a real desktop, by keyboard: a learner practises
ten answers, leaves and starts again, and finds the progress there and in
the file; a learnflag killed in the middle of a series loses no answer given
before and leaves a file that reads; two learners on one computer; days
moved on with faketime bring a flag due again; and a lock left behind by a
killed learnflag holds no answer up.

Each test has learners' files and settings of its own (XDG_DATA_HOME,
XDG_CONFIG_HOME in a temporary folder). What the program asked is read from
its event log ("practice question <n> <kind> asked=<k> right=<i>", "practice
new flag <k>" for a new flag shown with its name before it is asked). The
screenshots learnflag-practice-* are for the eye.
"""

import glob
import hashlib
import json
import os
import re
import subprocess
import shutil
import signal
import tempfile

import desktop

MAIN_TITLE = "^Vexilo \N{EN DASH} tablica flag$"
CHART_READ = r"^chart pictures=32 unreadable=0$"
DIALOG_TITLE = "^Kto ćwiczy\\?$"
# A question, a new flag shown, or the end of the series.
STEP = (r"^practice (?:question (\d+) (picture|name) asked=(\d+) right=(\d+)"
        r"|new flag (\d+)|end asked=(\d+) right=(\d+))$")


def faketime_library(linked):
    """libfaketime for a program whose ldd output is `linked`: in
    faketime/ beside the C library it is linked with (Debian's
    /usr/lib/<multiarch>/faketime, for the program's own architecture),
    or where other systems put it; None when there is none."""
    libc = re.search(r"\blibc\.so\.6 => (\S+)", linked)
    places = [os.path.join(os.path.dirname(os.path.realpath(libc.group(1))), "faketime")] if libc else []
    places += ["/usr/lib/faketime", "/usr/local/lib/faketime"]
    return next((os.path.join(p, "libfaketime.so.1") for p in places
                 if os.path.exists(os.path.join(p, "libfaketime.so.1"))), None)


def series_title(learner):
    return "^Powtórki \N{EN DASH} " + desktop.re.escape(learner) + "$"


class PracticeTest(desktop.DesktopTestCase):
    def setUp(self):
        super().setUp()
        self.home = tempfile.mkdtemp(prefix="vexilo-e2e-practice-")
        self.addCleanup(shutil.rmtree, self.home, True)
        self.data = os.path.join(self.home, "data")
        self.config = os.path.join(self.home, "config")
        self.folder = os.path.join(self.data, "vexilo", "postepy")

    def start(self, day=None):
        """Starts learnflag with this test's folders (on a day of its own,
        through faketime, when given: "2026-03-02"); returns the program and
        its main window, active."""
        env = {"XDG_DATA_HOME": self.data, "XDG_CONFIG_HOME": self.config}
        if day:
            ldd = subprocess.run(["ldd", desktop.program_path("learnflag")],
                                 capture_output=True, text=True).stdout
            library = faketime_library(ldd)
            if not library:
                message = "faketime is missing"
                if os.environ.get("VEXILO_E2E_REQUIRED"):
                    self.fail(message)
                self.skipTest(message)
            # The day moved, the clocks that time the program's own waits
            # left alone.
            # A program built with AddressSanitizer wants its runtime first
            # of the libraries preloaded.
            preload = [library]
            asan = re.search(r"\blibasan\.so\S* => (\S+)", ldd)
            if asan:
                preload.insert(0, asan.group(1))
            env.update(LD_PRELOAD=":".join(preload), FAKETIME=f"@{day} 10:00:00",
                       FAKETIME_DONT_FAKE_MONOTONIC="1", FAKETIME_NO_CACHE="1")
        app = self.start_program("learnflag", env=env)
        main = app.window(MAIN_TITLE)
        app.wait_event(CHART_READ)
        main.wait_active()
        return app, main

    def practise(self, app, learner, typed=None):
        """Ctrl+R, "Kto ćwiczy?": a name typed, or Enter alone on the
        learner proposed; returns the series window once its first question
        shows."""
        self.desktop.key("ctrl+r")
        app.window(DIALOG_TITLE).wait_active()
        if typed is not None:
            self.desktop.run(["xdotool", "type", "--delay", "30", typed])
        self.desktop.key("Return")
        app.wait_event(r"^learner " + desktop.re.escape(learner) + "$")
        app.wait_event(r"^practice series learner=" + desktop.re.escape(learner) + " length=")
        window = app.window(series_title(learner))
        window.wait_active()
        return window

    def next_question(self, app, window=None, shots=None):
        """Waits for the next question, going on with Enter past each new
        flag shown with its name; returns (number, kind, asked, right
        choice) as text, or None when the series ended instead."""
        while True:
            m = app.wait_event(STEP)
            if m.group(5):
                if window is not None and shots is not None and "new" not in shots:
                    shots.add("new")
                    window.screenshot("learnflag-practice-new-flag")
                self.desktop.key("Return")
                continue
            if m.group(6) is not None:
                return None
            return m.groups()[:4]

    def answer(self, app, right=True, window=None, shots=None):
        """Answers the question on screen with its right choice or a wrong
        one, then goes on with Enter; returns (the flag asked, right). With
        a window and a set of the screenshots taken, takes the first of each
        kind of question, and of the answer to it right and wrong."""
        question = self.next_question(app, window, shots)
        self.assertIsNotNone(question, "the series ended before this answer")
        number, kind, asked, right_choice = question
        choice = int(right_choice) if right else int(right_choice) % 4 + 1

        def shot(name):
            if window is not None and shots is not None and name not in shots:
                shots.add(name)
                window.screenshot(name)

        shot(f"learnflag-practice-{kind}")
        self.desktop.key(str(choice))
        verdict = app.wait_event(r"^practice answer (\d) (right|wrong)$").groups()
        self.assertEqual(verdict, (str(choice), "right" if right else "wrong"))
        shot(f"learnflag-practice-{kind}-{verdict[1]}")
        self.desktop.key("Return")
        return int(asked), right

    def progress_files(self):
        return sorted(glob.glob(os.path.join(self.folder, "*.json")))

    def read(self, learner):
        """The learner's progress file, read as a teacher's script would."""
        for path in self.progress_files():
            with open(path, encoding="utf-8") as f:
                progress = json.load(f)
            if progress.get("learner") == learner:
                self.assertEqual(progress["format"], "vexilo-progress")
                self.assertEqual(progress["version"], 1)
                return progress
        self.fail(f"no progress file of {learner!r} in {self.progress_files()}")

    @staticmethod
    def answers(progress):
        return sum(f["right"] + f["wrong"] for f in progress["flags"].values())

    def quit(self, app):
        self.desktop.key("ctrl+q")
        self.assertEqual(app.wait_exit(), 0)

    # The tests

    def test_answers_are_kept_when_the_learner_leaves_and_comes_back(self):
        learner = "Ala Kowalska"
        app, main = self.start()
        # Nothing is read or written before practice opens.
        self.assertFalse(os.path.exists(self.folder))
        window = self.practise(app, learner, typed=learner)
        # A first series: four new flags, the second and the fifth answer
        # wrong, so that their flags come back later in the series.
        given, shots = [], set()
        while True:
            question = self.next_question(app, window, shots)
            if question is None:
                break
            right = len(given) not in (1, 4)
            choice = int(question[3]) if right else int(question[3]) % 4 + 1
            self.desktop.key(str(choice))
            app.wait_event(r"^practice answer ")
            given.append((int(question[2]), right))
            self.desktop.key("Return")
        wrong_flags = {asked for asked, right in given if not right}
        asked = [a for a, _ in given]
        for flag in wrong_flags:
            self.assertGreater(asked.count(flag), 1, f"{flag} did not come back in {asked}")
        window.screenshot("learnflag-practice-end")
        self.desktop.key("Escape")
        window.wait_hidden()
        main.wait_active()
        main.screenshot("learnflag-practice-chart")
        # "Twoje pomyłki" from the menu Ćwiczenia: the pairs confused.
        self.desktop.key("alt+i", "t")
        confusions = app.window("^Twoje pomyłki – " + learner + "$")
        confusions.wait_active()
        confusions.screenshot("learnflag-practice-confusions")
        self.desktop.key("Escape")
        confusions.wait_hidden()
        main.wait_active()
        self.quit(app)

        progress = self.read(learner)
        self.assertEqual(self.answers(progress), len(given))
        self.assertEqual(len(progress["series"]), 1)
        self.assertEqual(progress["series"][0]["asked"], len(given))
        self.assertEqual(progress["series"][0]["right"], sum(1 for _, r in given if r))
        self.assertTrue(all(progress["flags"][name]["box"] >= 1 for name in progress["flags"]))

        # Back again the same day: Enter alone goes on with the same
        # learner; nothing is due before tomorrow, and after so many wrong
        # answers no new flag comes in: the series ends at once.
        app, main = self.start()
        window = self.practise(app, learner)
        app.wait_event(r"^practice end asked=0 right=0$")
        self.desktop.key("Escape")
        window.wait_hidden()
        self.quit(app)
        self.assertEqual(self.answers(self.read(learner)), len(given))

    def test_a_kill_in_the_middle_loses_no_answer_given(self):
        learner = "Bartek"
        app, main = self.start()
        self.practise(app, learner, typed=learner)
        for _ in range(3):
            self.answer(app, right=True)
        self.assertIsNotNone(self.next_question(app))  # the fourth shows
        # The file is written whole after each answer: checked before and
        # after the kill, it holds the three.
        os.kill(app.proc.pid, signal.SIGKILL)
        app.wait_exit()
        progress = self.read(learner)
        self.assertEqual(self.answers(progress), 3)
        self.assertEqual(sum(f["right"] for f in progress["flags"].values()), 3)
        # Nothing half written is taken for the file, and the learner goes
        # on where they were.
        self.assertEqual(len(self.progress_files()), 1)
        app, main = self.start()
        self.practise(app, learner)
        self.answer(app, right=False)
        self.desktop.key("Escape")
        app.wait_event(r"^practice end asked=1 right=0$")
        self.quit(app)
        self.assertEqual(self.answers(self.read(learner)), 4)

    def test_a_lock_left_by_a_kill_does_not_hold_the_first_answer_up(self):
        # A learnflag killed as it made its lock leaves it empty: the next
        # one takes it over at once, and the first answer is written without
        # waiting for it.
        learner = "Celina"
        digest = hashlib.sha256(learner.encode("utf-8")).hexdigest()[:16]
        lock = os.path.join(self.folder, f"{learner}-{digest}.json.lock")
        os.makedirs(self.folder)
        open(lock, "w").close()
        app, main = self.start()
        self.practise(app, learner, typed=learner)
        right_choice = self.next_question(app)[3]
        self.desktop.key(right_choice)
        outcome = app.wait_event(r"^practice answer (written|waits)$").group(1)
        self.assertEqual(outcome, "written")
        self.assertEqual(self.answers(self.read(learner)), 1)
        self.assertFalse(os.path.exists(lock))
        self.desktop.key("Escape")
        app.wait_event(r"^practice end asked=1 right=1$")
        self.quit(app)

    def test_two_learners_on_one_computer(self):
        first, second = "Ola", "Piotr Nowak"
        app, main = self.start()
        self.practise(app, first, typed=first)
        for _ in range(3):
            self.answer(app, right=True)
        self.assertIsNotNone(self.next_question(app))
        self.desktop.key("Escape")
        app.wait_event(r"^practice end asked=3 right=3$")
        self.desktop.key("Escape")
        main.wait_active()
        # The next one types a name of their own over the one proposed.
        self.desktop.key("ctrl+r")
        dialog = app.window(DIALOG_TITLE)
        dialog.wait_active()
        dialog.screenshot("learnflag-practice-learners")
        self.desktop.key("Escape")
        dialog.wait_hidden()
        main.wait_active()
        self.practise(app, second, typed=second)
        for _ in range(2):
            self.answer(app, right=False)
        self.assertIsNotNone(self.next_question(app))
        self.desktop.key("Escape")
        app.wait_event(r"^practice end asked=2 right=0$")
        self.quit(app)

        self.assertEqual(len(self.progress_files()), 2)
        ola, piotr = self.read(first), self.read(second)
        self.assertEqual((self.answers(ola), self.answers(piotr)), (3, 2))
        self.assertEqual(sum(f["wrong"] for f in ola["flags"].values()), 0)
        self.assertEqual(sum(f["right"] for f in piotr["flags"].values()), 0)

        # The last to practise is proposed: Enter alone is Piotr, whose
        # flags are due tomorrow and who gets no new flag after a series all
        # wrong: the series ends at once.
        app, main = self.start()
        window = self.practise(app, second)
        app.wait_event(r"^practice end asked=0 right=0$")
        self.desktop.key("Escape")
        window.wait_hidden()
        self.quit(app)

    def test_a_flag_comes_due_as_the_days_go_by(self):
        learner = "Zosia"
        # Day one: the first flag answered right goes up to box 2, due the
        # next day.
        app, main = self.start(day="2026-03-02")
        self.practise(app, learner, typed=learner)
        known, _ = self.answer(app, right=True)
        self.assertIsNotNone(self.next_question(app))
        self.desktop.key("Escape")
        app.wait_event(r"^practice end asked=1 right=1$")
        self.quit(app)
        progress = self.read(learner)
        (name, flag), = progress["flags"].items()
        self.assertEqual((flag["box"], flag["due"]), (2, "2026-03-03"))
        self.assertEqual(progress["series"][0]["date"], "2026-03-02")

        # The same day it is not due: the series brings in new flags.
        app, main = self.start(day="2026-03-02")
        self.practise(app, learner)
        self.assertNotEqual(int(self.next_question(app)[2]), known)
        self.desktop.key("Escape")
        app.wait_event(r"^practice end asked=0")
        self.quit(app)

        # The next day it is due, and asked first.
        app, main = self.start(day="2026-03-03")
        self.practise(app, learner)
        self.assertEqual(int(self.next_question(app)[2]), known)
        self.desktop.key("1")
        app.wait_event(r"^practice answer ")
        self.desktop.key("Escape")
        app.wait_event(r"^practice end asked=1")
        self.desktop.key("Escape")
        main.wait_active()
        main.screenshot("learnflag-practice-next-day")
        self.quit(app)
        progress = self.read(learner)
        self.assertEqual([s["date"] for s in progress["series"]], ["2026-03-02", "2026-03-03"])


if __name__ == "__main__":
    desktop.main()
