"""nameflag on a real desktop: start-up, the rounds that the main window sets
up when it takes the focus back, every way out with its verdict, and a
program without its pictures.

What happened is read from the event log; the screenshots nameflag-main,
nameflag-about and nameflag-wrong are for the eye.
"""

import re

import desktop

MAIN_TITLE = r"^Vexilo v\.2\.0$"
ABOUT_TITLE = r"^O mnie - informacje o programie\.$"
ROUND = r"^round target=(\d+)$"
NEW_ROUND = r"^(activate|round)"

# Answer button k bears CAPTIONS[k - 1] and stands in ROWS: each row's top,
# its buttons' width and their lefts, Button1 to Button32 in reading order.
CAPTIONS = [
    "1 (ONE)", "2 (TWO)", "3 (THREE)", "4 (FOUR)", "5 (FIVE)",
    "6 (SIX)", "7 (SEVEN)", "8 (EIGHT)", "9 (NINE)", "0 (ZERO)",
    "1 ZASTĘPCZA", "2 ZASTĘPCZA", "3 ZASTĘPCZA", "4 ZASTĘPCZA",
    "Code/Answer", "Screen", "Corpen", "Designation", "Division",
    "Emergency", "Group/Flotilla", "Formation", "Interrogative", "Negative",
    "Preparative", "Port", "Speed", "Squadron", "Starboard",
    "Station", "Subdivision", "Turn",
]
ROWS = [
    (160, 75, (8, 80, 152, 224, 296)), (184, 75, (8, 80, 152, 224, 296)),
    (216, 80, (8, 98, 192, 288)), (248, 89, (8, 96, 184, 272, 360)),
    (272, 89, (8, 96, 184, 272, 360)), (296, 89, (8, 96, 184, 272, 360)),
    (320, 89, (8, 96, 184)),
]
KONIEC = (413, 380)  # the middle of the exit button "&Koniec"
OK_BUTTON = (148, 192)  # the about window's OK button
NO_CONTROL = (100, 60)  # on the flag picture, which takes no clicks
PICTURE = (40, 16, 209, 121)  # the flag picture: left, top, width, height

WRONG_PREFIX = " BŁĄD !! powinno być : "
VERDICT_AT_START = " Twój wynik : 0 % - poćwicz !!"


def folder_error(path):
    """The folder error box of the program at path: it names the folder the
    program reads its pictures from, a blank at each end."""
    return f" Błąd w folderze {desktop.picture_folder(path)} "


def button_centre(k):
    """Client coordinates of the middle of answer button k (1..32)."""
    buttons = [(left + width // 2, top + 12) for top, width, lefts in ROWS for left in lefts]
    return buttons[k - 1]


def button_at(x, y):
    """The answer button at a client point of the main window, or None."""
    k = 0
    for top, width, lefts in ROWS:
        for left in lefts:
            k += 1
            if left <= x < left + width and top <= y < top + 25:
                return k
    return None


def message(title, text):
    """The event of a message box opening, as a whole-line pattern."""
    return "^" + re.escape(f'message "{title}" "{text}"') + "$"


def spot_without_control(main, cover):
    """A client point of the flag picture that `cover`, a window that may
    lie above the main window, leaves free: NO_CONTROL if it can. Where
    the about window shows depends on the window manager's frame."""
    g = main.geometry()
    left, top, width, height = PICTURE
    spots = [NO_CONTROL] + [(left + width * fx // 8, top + height * fy // 8)
                            for fy in range(1, 8) for fx in range(1, 8)]
    for x, y in spots:
        if not cover.covers(g.x + x, g.y + y):
            return x, y
    raise AssertionError(f"{cover!r} hides the flag picture")


def other_than(k):
    """An answer button that is wrong for target k."""
    return 2 if k == 1 else 1


class NameflagTest(desktop.DesktopTestCase):
    def start(self):
        """Starts the program and waits for its first round; returns the
        program, its main window (active) and the first target."""
        app, main, first = self.start_trainer("nameflag", MAIN_TITLE, ROUND)
        return app, main, int(first.group(1))

    def judged(self, app, k, target):
        """Waits for the judgement of answer button k in a round of `target`
        and closes the wrong-answer box, which names the target."""
        verdict = "right" if k == target else "wrong"
        app.wait_event(rf"^answer {k} {verdict}$")
        if verdict == "wrong":
            self.close_box(app, "Error", WRONG_PREFIX + CAPTIONS[target - 1])

    def open_about(self, app):
        return self.open_by_key(app, "alt+o", ABOUT_TITLE)

    # Start-up

    def test_start_up_draws_a_round_and_return_answers_the_first_button(self):
        app, main, target = self.start()
        app.assert_no_event(r"^(message|activate|round)")
        self.assertEqual(app.events(), ["activate", f"round target={target}"])
        main.screenshot("nameflag-main")

        self.desktop.key("Return")
        self.judged(app, 1, target)

    # When a new round is set up

    def test_each_return_from_the_about_window_sets_up_one_round(self):
        app, main, _ = self.start()
        closings = {
            "OK button": lambda about: about.click(*OK_BUTTON),
            "close box": lambda about: about.click_close_box(),
            "Enter": lambda about: self.desktop.key("Return"),
        }
        for how, close in closings.items():
            with self.subTest(how):
                about = self.open_about(app)
                if how == "OK button":
                    about.screenshot("nameflag-about")
                app.assert_no_event(NEW_ROUND)
                close(about)
                about.wait_hidden()
                main.wait_active()
                app.wait_event(r"^activate$")
                app.wait_event(ROUND)
                app.assert_no_event(NEW_ROUND)
        self.assertEqual(app.count(r"^(answer|message)"), 0)

    def test_closing_the_wrong_answer_box_sets_up_no_round(self):
        app, main, target = self.start()
        for key in ("Return", "Escape"):
            with self.subTest(closed_by=key):
                k = other_than(target)
                main.click(*button_centre(k))
                app.wait_event(rf"^answer {k} wrong$")
                app.wait_event(message("Error", WRONG_PREFIX + CAPTIONS[target - 1]))
                app.window(r"^Error$").wait_active()
                if key == "Return":
                    self.desktop.screenshot("nameflag-wrong")
                app.assert_no_event(r"^round")  # the next round waits for the box
                self.desktop.key(key)
                app.wait_event(r"^message closed$")
                target = int(app.wait_event(ROUND).group(1))
                main.wait_active()
                app.assert_no_event(r"^(activate|round|message)")
        self.assertTrue(app.running)

    def test_back_from_another_application_keeps_the_round(self):
        app, main, _ = self.start()
        returns = {
            "task bar": main.activate,
            "title bar": main.click_title_bar,
            "click into the window": lambda: main.click(*NO_CONTROL),
        }
        self.check_returns_keep_the_round(app, main, returns, NEW_ROUND)
        self.assertEqual(app.count(r"^round"), 1)

    def test_click_into_the_main_window_after_about_and_another_application_sets_up_a_round(self):
        app, main, _ = self.start()
        about = self.open_about(app)
        other = self.start_other_application()
        other.wait_active()
        app.assert_no_event(NEW_ROUND)

        main.click(*spot_without_control(main, about))
        main.wait_active()
        app.wait_event(r"^activate$")
        app.wait_event(ROUND)
        app.assert_no_event(NEW_ROUND)
        self.assertTrue(about.is_visible())

    def test_a_press_from_the_about_window_is_judged_against_the_round_on_screen(self):
        app, main, target = self.start()
        for time in range(3):
            about = self.open_about(app)
            if time == 0:
                about.move_to(0, 0)  # where it leaves the answer buttons free
            app.assert_no_event(NEW_ROUND)
            g = main.geometry()
            x, y = button_centre(target)
            # Clear of the about window, by the margin its frame may take.
            self.assertFalse(any(about.covers(g.x + x + dx, g.y + y + dy)
                                 for dx in (-12, 0, 12) for dy in (-12, 0, 12)))

            # The main window takes the focus, and no round of its own.
            main.click(x, y)
            judged = app.wait_event(r"^(activate|answer)").string
            self.assertEqual(judged, f"answer {target} right")
            target = int(app.wait_event(ROUND).group(1))
            main.wait_active()
            app.assert_no_event(NEW_ROUND)
            self.assertTrue(about.is_visible())
        self.assertEqual(app.count(r"^activate$"), 1)

    # One press, one answer

    def wrong_answer_box(self, app, main, target):
        """Presses a wrong answer and waits for its box; returns the box."""
        k = other_than(target)
        main.click(*button_centre(k))
        app.wait_event(rf"^answer {k} wrong$")
        app.wait_event(message("Error", WRONG_PREFIX + CAPTIONS[target - 1]))
        return app.window(r"^Error$").wait_active()

    def test_enter_held_in_the_wrong_answer_box_answers_nothing_more(self):
        app, main, target = self.start()
        self.wrong_answer_box(app, main, target)
        self.desktop.hold_key("Return", 2)
        app.wait_event(r"^message closed$")
        app.wait_event(ROUND)
        main.wait_active()
        app.assert_no_event(r"^(answer|message|activate|round|exit)")
        self.assertEqual(app.count(r"^answer"), 1)
        self.assertTrue(app.running)

    def test_a_quick_double_enter_in_the_wrong_answer_box_answers_nothing_more(self):
        app, main, target = self.start()
        self.wrong_answer_box(app, main, target)
        self.desktop.key("Return", "Return", delay=120)
        app.wait_event(r"^message closed$")
        app.wait_event(ROUND)
        app.wait_event(r"^second input$")
        main.wait_active()
        app.assert_no_event(r"^(answer|message|activate|round|exit)")
        self.assertEqual(app.count(r"^answer"), 1)

    def test_a_double_click_on_the_boxs_ok_answers_nothing_more(self):
        app, main, target = self.start()
        box = self.wrong_answer_box(app, main, target)
        # The OK button, at the bottom right of the box, lies over an answer
        # button of the main window.
        left, top, right, bottom = box.outer_rect()
        ok = (right - box.frame_extents().right - 45, bottom - box.frame_extents().bottom - 20)
        g = main.geometry()
        self.assertTrue(button_at(ok[0] - g.x, ok[1] - g.y),
                        f"no answer button under the box's OK at {ok}")
        self.desktop.click_at(*ok, repeat=2)
        app.wait_event(r"^message closed$")
        app.wait_event(ROUND)
        main.wait_active()
        app.assert_no_event(r"^(answer|message|activate|round)")
        self.assertEqual(app.count(r"^answer"), 1)

    def test_one_gesture_on_the_right_button_is_one_answer(self):
        # Each a gesture that gives two inputs within the double-click
        # interval: the second answers nothing, and the drill goes on.
        gestures = {
            "Enter twice 40 ms apart": ("key", "--delay", "40", "Return", "Return"),
            "Space twice": ("key", "--delay", "40", "space", "space"),
            "Enter and Space": ("key", "--delay", "40", "Return", "space"),
            "triple click": ("click", "--repeat", "3", "--delay", "120", "1"),
        }
        for name, gesture in gestures.items():
            with self.subTest(name):
                app, main, target = self.start()
                if gesture[0] == "key":
                    # Tab to the right button: the first answer button has
                    # the focus at start-up.
                    if target > 1:
                        self.desktop.key(*["Tab"] * (target - 1))
                    self.desktop.quick_inputs(*gesture)
                else:
                    x, y = main.screen_point(*button_centre(target))
                    self.desktop.quick_inputs("mousemove", str(x), str(y), *gesture)
                app.wait_event(rf"^answer {target} right$")
                following = int(app.wait_event(ROUND).group(1))
                app.wait_event(r"^second input$")
                main.wait_active()
                app.assert_no_event(r"^(answer|message|activate|round)")
                self.assertEqual(app.count(r"^answer"), 1)
                # The drill goes on: the next answer, at a person's pace.
                main.click(*button_centre(following))
                app.wait_event(rf"^answer {following} right$")
                app.wait_event(ROUND)
                # A press held back for each input after the first.
                self.assertEqual(app.count(r"^second input"), 2 if name == "triple click" else 1)
                self.desktop.key("Escape")
                self.close_box(app, "nameflag", pattern=r"^ Twój wynik : ")
                self.assertEqual(app.wait_exit(), 0)

    def test_enter_twice_on_a_wrong_button_leaves_its_box_open(self):
        app, main, target = self.start()
        k = other_than(target)
        if k > 1:
            self.desktop.key(*["Tab"] * (k - 1))
        self.desktop.quick_inputs("key", "--delay", "40", "Return", "Return")
        app.wait_event(rf"^answer {k} wrong$")
        app.wait_event(message("Error", WRONG_PREFIX + CAPTIONS[target - 1]))
        box = app.window(r"^Error$").wait_active()
        # The second Enter is held back wherever it lands ("second input");
        # pressed while the window manager hands the focus to the box, it
        # may also reach no window at all. Either way it answers nothing and
        # closes nothing.
        app.assert_no_event(r"^(answer|message closed|activate|round)")
        self.assertTrue(box.is_active(), "the box that the answer opened lost the focus")
        self.desktop.screenshot("nameflag-wrong-double-enter")
        # Read, and closed at a person's pace: the drill goes on.
        self.desktop.key("Return")
        app.wait_event(r"^message closed$")
        app.wait_event(ROUND)
        main.wait_active()
        app.assert_no_event(r"^(answer|message|activate|round)")
        self.assertEqual(app.count(r"^answer"), 1)

    def test_a_double_click_on_an_answer_button_is_one_answer(self):
        app, main, target = self.start()
        main.double_click(*button_centre(target))
        app.wait_event(rf"^answer {target} right$")
        app.wait_event(ROUND)
        app.assert_no_event(r"^(answer|message|activate|round)")

    # Leaving the program

    def test_every_way_out_shows_the_verdict_once_and_ends_the_program(self):
        ways_out = {
            "Escape": lambda main: self.desktop.key("Escape"),
            "K": lambda main: self.desktop.key("k"),
            "Alt+K": lambda main: self.desktop.key("alt+k"),
            "Koniec button": lambda main: main.click(*KONIEC),
            "close box": lambda main: main.click_close_box(),
            "Alt+F4": lambda main: main.close(),
        }
        self.check_ways_out(self.start, ways_out, "nameflag", VERDICT_AT_START)

    # Without pictures

    def test_without_the_picture_folder_every_round_reports_it(self):
        path = self.program_copy("nameflag", pictures=False)
        app = self.start_program(path)
        main = app.window(MAIN_TITLE)
        app.wait_event(r"^activate$")
        target = int(app.wait_event(ROUND).group(1))
        self.close_box(app, "Error", folder_error(path))
        main.wait_active()
        app.assert_no_event(r"^(activate|round|message)")

        # An answer, judged blind, draws a round whose picture fails again.
        k = other_than(target)
        main.click(*button_centre(k))
        self.judged(app, k, target)
        app.wait_event(ROUND)
        self.close_box(app, "Error", folder_error(path))
        main.wait_active()
        app.assert_no_event(r"^(activate|round|message)")


if __name__ == "__main__":
    desktop.main()
