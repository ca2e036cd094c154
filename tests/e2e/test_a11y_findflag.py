"""findflag through the accessibility bus alone, as a screen reader's user
plays it, and by its digit keys.

The program runs from a copy whose pictures are each of one colour, so the
test tells which flag a place shows from the screen, at the place's extents
on the bus. Everything else it reads from the bus: the flag to find from the
name display beside "SZUKAMY:", the score from the labels beside "Zadano :"
and the others, the answer window and the verdict. It answers through the
places' "Press" action, the places being push buttons "Flaga 1" to
"Flaga 9" (and by keys in the keyboard test). Nothing on the
bus in the main window may give a flag's name away but the name display.

The trees of the windows as the bus shows them are saved as
a11y-findflag-main.txt, a11y-findflag-answer.txt and a11y-findflag-about.txt
beside the screenshots.
"""

import os
import re

import atspi
import desktop

MAIN = "Vexilo i USNavy v.1.0"
ANSWER = "Prawidłowa odpowiedź"
ABOUT = "O mnie"
SCORE_LABELS = ("Zadano :", "Dobre :", "Złe :", "Procent :")

# Each flag: its picture file, findflag's name for it, nameflag's caption.
FLAGS = [
    ("one.bmp", "1 (ONE)", "1 (ONE)"),
    ("two.bmp", "2 (TWO)", "2 (TWO)"),
    ("three.bmp", "3 (THREE)", "3 (THREE)"),
    ("four.bmp", "4 (FOUR)", "4 (FOUR)"),
    ("five.bmp", "5 (FIVE)", "5 (FIVE)"),
    ("six.bmp", "6 (SIX)", "6 (SIX)"),
    ("seven.bmp", "7 (SEVEN)", "7 (SEVEN)"),
    ("eight.bmp", "8 (EIGHT)", "8 (EIGHT)"),
    ("nine.bmp", "9 (NINE)", "9 (NINE)"),
    ("zero.bmp", "0 (ZERO)", "0 (ZERO)"),
    ("code.bmp", "CODE or ANSWER", "Code/Answer"),
    ("screen.bmp", "SCREEN", "Screen"),
    ("corpen.bmp", "CORPEN", "Corpen"),
    ("designation.bmp", "DESIGNATION", "Designation"),
    ("division.bmp", "DIVISION", "Division"),
    ("emergency.bmp", "EMERGENCY", "Emergency"),
    ("group.bmp", "GROUP / FLOTILLA", "Group/Flotilla"),
    ("formation.bmp", "FORMATION", "Formation"),
    ("interrogative.bmp", "INTERROGATIVE", "Interrogative"),
    ("negative.bmp", "NEGATIVE", "Negative"),
    ("preparative.bmp", "PREPARATIVE", "Preparative"),
    ("port.bmp", "PORT", "Port"),
    ("speed.bmp", "SPEED", "Speed"),
    ("squadron.bmp", "SQUADRON", "Squadron"),
    ("starboard.bmp", "STARBOARD", "Starboard"),
    ("station.bmp", "STATION", "Station"),
    ("subdivision.bmp", "SUBDIVISION", "Subdivision"),
    ("turn.bmp", "TURN", "Turn"),
    ("1zast.bmp", "1 ZASTĘPCZA", "1 ZASTĘPCZA"),
    ("2zast.bmp", "2 ZASTĘPCZA", "2 ZASTĘPCZA"),
    ("3zast.bmp", "3 ZASTĘPCZA", "3 ZASTĘPCZA"),
    ("4zast.bmp", "4 ZASTĘPCZA", "4 ZASTĘPCZA"),
]
FIND_NAME = {file: name for file, name, _ in FLAGS}

# What would give a flag away: any of its names, or its file's name, as a
# word ("Raport klasy" names no PORT).
_GIVEAWAYS = re.compile(
    "|".join(r"\b" + re.escape(n) + r"\b"
             for n in sorted({n for _, a, b in FLAGS for n in (a, b)} | {f[:-4] for f, _, _ in FLAGS},
                             key=len, reverse=True)),
    re.IGNORECASE)


def assert_gives_no_flag_away(test, window, allowed=()):
    """No name, description or text of an object in the window (but those
    in `allowed`) names a flag."""
    for node in window.walk():
        if node in allowed:
            continue
        for what, value in (("name", node.name), ("description", node.description),
                            ("text", node.text)):
            if value and _GIVEAWAYS.search(value):
                test.fail(f"the {what} of {node!r} gives a flag away: {value!r}")


def program_with_coloured_pictures(test, name):
    """A copy of the program whose pictures are of one colour each; returns
    its path and {'#rrggbb': picture file}."""
    path = test.program_copy(name)
    folder = os.path.join(os.path.dirname(path), os.pardir, "share", "vexilo", "nato!")
    files = sorted(os.listdir(folder))
    test.assertEqual(sorted(f for f, _, _ in FLAGS), files)
    return path, atspi.colour_pictures(folder, files)


class Findflag:
    """The main window on the bus: its places, name display and score."""

    def __init__(self, test, app, colours):
        self.test = test
        self.app = app
        self.colours = colours
        self.main = test.window(app, MAIN)
        self.places = [self.main.find(role="push button", name=f"Flaga {k}")
                       for k in range(1, 10)]
        self.display = self.main.beside(self.main.find(role="label", name="SZUKAMY:"))
        self.score = [self.main.beside(self.main.find(role="label", name=label))
                      for label in SCORE_LABELS]

    def score_texts(self):
        return [value.text for value in self.score]

    def wait_score(self, expected):
        """Waits for the score on the bus; None in `expected` matches any value."""
        def shown():
            texts = self.score_texts()
            return all(e is None or e == t for e, t in zip(expected, texts))

        atspi.wait_until(shown, f"the score {expected} on the bus")

    def target(self):
        """The name of the flag to find, as the name display shows it."""
        name = self.display.text
        self.test.assertEqual(self.display.name, name)
        self.test.assertIn(name, FIND_NAME.values())
        return name

    def layout(self):
        """The names of the flags that places 1 to 9 show, read from their
        colours at the middle of each place's extents on the bus, once
        painted; the flag to find must be at one place."""
        middles = [(x + w // 2, y + h // 2) for x, y, w, h in (p.extents for p in self.places)]

        def read():
            names = [FIND_NAME.get(self.colours.get(c)) for c in self.test.colours_at(middles)]
            target = self.target()
            return names if None not in names and names.count(target) == 1 else None

        return self.test.settled(read, "the pictures of the round")

    def right_and_wrong(self):
        """A place that shows the flag to find, and one that does not."""
        names = self.layout()
        right = names.index(self.target()) + 1
        return right, 1 if right != 1 else 2


class FindflagAccessibilityTest(atspi.AccessibleTestCase):
    def start(self):
        path, colours = program_with_coloured_pictures(self, "findflag")
        app = self.start_program(path)
        app.window("^" + re.escape(MAIN) + "$").wait_active()
        app.wait_event(r"^activate$")
        app.wait_event(r"^round ")
        return app, Findflag(self, app, colours)

    def test_plays_through_the_bus_alone(self):
        app, ff = self.start()
        self.save_tree(ff.main, "a11y-findflag-main")
        self.assertEqual([n.role for n in ff.places], ["push button"] * 9)
        # Reading order: row by row, left to right.
        corners = [n.extents[:2] for n in ff.places]
        self.assertEqual(corners, sorted(corners, key=lambda c: (c[1], c[0])))
        self.assertEqual(len({c[1] for c in corners}), 3)
        self.assertTrue(all(n.actions[0] == "Press" for n in ff.places))
        self.assertEqual(ff.score_texts(), ["0", "0", "0", "0"])
        self.assertEqual([n.role for n in ff.score], ["label"] * 4)

        # Right: the place that shows the name display's flag.
        assert_gives_no_flag_away(self, ff.main, allowed=[ff.display])
        mark = self.events.mark()
        right, _ = ff.right_and_wrong()
        ff.places[right - 1].press()
        ff.wait_score(["1", "1", "0", "100"])
        # A screen reader hears the new values.
        self.events.wait_text(ff.score[0], "1", since=mark)
        self.events.wait_text(ff.score[3], "100", since=mark)
        self.assertNotIn(ff.score[2].key, self.events.changed(since=mark))

        # Wrong: the answer window names the flag just missed.
        _, wrong = ff.right_and_wrong()
        target = ff.target()
        ff.places[wrong - 1].press()
        ff.wait_score(["2", "1", "1", "50"])
        answer = self.window(app, ANSWER)
        self.save_tree(answer, "a11y-findflag-answer")
        name = answer.find(role="label")
        self.assertEqual((name.name, name.text), (target, target))
        self.assertEqual([n.name for n in answer.find_all(role="image")], ["Flaga"])
        assert_gives_no_flag_away(self, ff.main, allowed=[ff.display])

        # Its OK button puts it away; the main window takes the focus back
        # and sets up a new round, which is played right.
        mark = self.events.mark()
        shown = ff.display.text  # the round behind the answer window
        answer.find(role="push button", name="OK").press()
        self.wait_gone(answer)
        app.window("^" + re.escape(MAIN) + "$").wait_active()
        app.wait_event(r"^activate$")
        app.wait_event(r"^round ")
        # A screen reader hears the new flag's name, unless the draw gave
        # the same flag again (one round in 32): then nothing changed.
        if ff.display.text != shown:
            self.events.wait_name(ff.display, since=mark)
        right, _ = ff.right_and_wrong()
        ff.places[right - 1].press()
        ff.wait_score(["3", "2", "1", "66.67"])
        assert_gives_no_flag_away(self, ff.main, allowed=[ff.display])

        # Out through the exit button; the verdict is read from the bus too.
        ff.main.find(role="push button", name="Wyjdź").press()
        verdict = self.window(app, "findflag")
        texts = atspi.wait_until(
            lambda: [n.name for n in verdict.find_all(role="label") if n.name], "the verdict")
        self.assertEqual(texts, [app.wait_event(r'^message "findflag" "(.*)"$').group(1)])
        self.assertEqual(texts[0], " Twój wynik: 66.67 %   POĆWICZ!")
        verdict.find(role="push button", name="OK").press()
        self.assertEqual(app.wait_exit(), 0)

    def test_a_press_while_the_about_window_has_the_focus_is_judged_against_a_new_round(self):
        app, ff = self.start()
        ff.main.find(role="push button", name="O mnie").press()
        about = self.window(app, ABOUT)
        app.window("^" + re.escape(ABOUT) + "$").wait_active()
        self.save_tree(about, "a11y-findflag-about")
        self.assertEqual(
            [(n.role, n.name, n.text) for n in about.find_all(role="label")],
            [("label", t, t) for t in ("VEXILO", "v.1.0", "Autor: zespół Vexilo",
                                        "Program pomaga w krótkim czasie opanować znajomość flag Nato.",
                                        'Znajdź flagę i "kliknij" ją !!!')])
        self.assertEqual([n.name for n in about.find_all(role="image")], ["Ikona programu"])
        self.assertEqual(app.count(r"^round "), 1)

        # The press activates the main window first, which sets up a new
        # round; the press is judged against that round. (The order is read
        # from the program's event log.)
        ff.places[4].press()
        app.wait_event(r"^activate$")
        place = int(app.wait_event(r"^round target=\d+ place=(\d)$").group(1))
        app.wait_event(rf"^click 5 {'right' if place == 5 else 'wrong'}$")
        # The main window came to the front, as for a click; a wrong answer
        # then opened the answer window in front of it.
        app.window("^" + re.escape(MAIN if place == 5 else ANSWER) + "$").wait_active()
        self.assertTrue(about.showing)

    def test_digit_keys_press_the_places(self):
        app, ff = self.start()
        main = app.window("^" + re.escape(MAIN) + "$").wait_active()
        asked = correct = 0
        for key in ("{k}", "KP_{k}"):
            with self.subTest(key=key):
                # Right.
                right, _ = ff.right_and_wrong()
                self.desktop.key(key.format(k=right))
                app.wait_event(rf"^click {right} right$")
                asked, correct = asked + 1, correct + 1
                ff.wait_score([str(asked), str(correct), str(asked - correct), None])

                # Wrong: the answer window opens; Enter puts it away.
                _, wrong = ff.right_and_wrong()
                self.desktop.key(key.format(k=wrong))
                app.wait_event(rf"^click {wrong} wrong$")
                asked += 1
                ff.wait_score([str(asked), str(correct), str(asked - correct), None])
                answer = app.window("^" + re.escape(ANSWER) + "$").wait_active()
                self.desktop.key("Return")
                answer.wait_hidden()
                main.wait_active()
                app.wait_event(r"^activate$")
                app.wait_event(r"^round ")
        self.assertEqual(ff.score_texts()[:3], ["4", "2", "2"])
        # Other keys press nothing.
        before = app.count(r"^click ")
        self.desktop.key("0", "KP_0", "ctrl+5")
        app.assert_no_event(r"^click ")
        self.assertEqual(app.count(r"^click "), before)


if __name__ == "__main__":
    desktop.main()
