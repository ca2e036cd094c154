"""nameflag through the accessibility bus alone, as a screen reader's user
plays it.

The program runs from a copy whose pictures are each of one colour, so the
test tells which flag the picture box shows from the screen, at the box's
extents on the bus. Everything else it reads from the bus: the score from
the labels beside "Zadano :" and the others, the wrong-answer box and the
verdict. It answers through the answer buttons' "Press" action. Nothing on
the bus in the main window may give a flag's name away but the answer
buttons.

The trees of the main window and the about window as the bus shows them
are saved as a11y-nameflag-main.txt and a11y-nameflag-about.txt beside the
screenshots.
"""

import re

import atspi
import desktop
from test_a11y_findflag import FLAGS, SCORE_LABELS, assert_gives_no_flag_away, \
    program_with_coloured_pictures

MAIN = "Vexilo v.2.0"
ABOUT = "O mnie - informacje o programie."
CAPTION = {file: caption for file, _, caption in FLAGS}


class NameflagAccessibilityTest(atspi.AccessibleTestCase):
    def test_plays_through_the_bus_alone(self):
        path, colours = program_with_coloured_pictures(self, "nameflag")
        app = self.start_program(path)
        app.window("^" + re.escape(MAIN) + "$").wait_active()
        main = self.window(app, MAIN)
        self.save_tree(main, "a11y-nameflag-main")
        picture = main.find(role="image", name="Flaga")
        score = [main.beside(main.find(role="label", name=label)) for label in SCORE_LABELS]
        answers = {n.name: n for n in main.find_all(role="push button") if n.name in CAPTION.values()}
        self.assertEqual(sorted(answers), sorted(CAPTION.values()))

        def score_is(expected):
            atspi.wait_until(lambda: [v.text for v in score] == expected,
                             f"the score {expected} on the bus")

        def new_round():
            """The caption that names the next flag, read from the colour in
            the middle of the picture box's extents on the bus once painted.
            (The same flag may come again: the event log tells when a round
            is set up.)"""
            app.wait_event(r"^round target=\d+$")
            x, y, width, height = picture.extents
            middle = (x + width // 2, y + height // 2)
            return self.settled(lambda: CAPTION.get(colours.get(self.colours_at([middle])[0])),
                                "the round's picture")

        def gives_nothing_away():
            assert_gives_no_flag_away(self, main, allowed=answers.values())

        score_is(["0", "0", "0", "0"])
        target = new_round()
        gives_nothing_away()

        # Right.
        mark = self.events.mark()
        answers[target].press()
        score_is(["1", "1", "0", "100"])
        self.events.wait_text(score[0], "1", since=mark)
        self.events.wait_text(score[3], "100", since=mark)
        self.assertNotIn(score[2].key, self.events.changed(since=mark))
        target = new_round()
        gives_nothing_away()

        # Wrong: the error box names the flag, and its OK is pressed on the bus.
        wrong = next(c for c in answers if c != target)
        answers[wrong].press()
        box = self.window(app, "Error")
        texts = atspi.wait_until(
            lambda: [n.name for n in box.find_all(role="label") if n.name], "the box's text")
        self.assertEqual(texts, [" BŁĄD !! powinno być : " + target])
        box.find(role="push button", name="OK").press()
        self.wait_gone(box)
        score_is(["2", "1", "1", "50"])
        target = new_round()
        gives_nothing_away()

        # The about window, and back: a new round.
        main.find(role="push button", name="O mnie").press()
        about = self.window(app, ABOUT)
        self.save_tree(about, "a11y-nameflag-about")
        self.assertEqual(
            [(n.name, n.text) for n in about.find_all(role="label")],
            [(t, t) for t in ("Vexilo", "v.2.0", "Autor: zespół Vexilo",
                              "Program służy do szybkiego opanowania znajomości flag Nato.",
                              "Znajdź odpowiednie znaczenie flagi !!")])
        about.find(role="push button", name="OK").press()
        self.wait_gone(about)
        app.window("^" + re.escape(MAIN) + "$").wait_active()
        app.wait_event(r"^activate$")
        target = new_round()
        answers[target].press()
        score_is(["3", "2", "1", "66.67"])
        gives_nothing_away()

        # Out through the exit button; the verdict is read from the bus too.
        main.find(role="push button", name="Koniec").press()
        verdict = self.window(app, "nameflag")
        texts = atspi.wait_until(
            lambda: [n.name for n in verdict.find_all(role="label") if n.name], "the verdict")
        self.assertEqual(texts, [" Twój wynik : 66.67 % - poćwicz !!"])
        verdict.find(role="push button", name="OK").press()
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    desktop.main()
