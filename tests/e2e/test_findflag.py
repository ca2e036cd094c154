"""findflag on a real desktop: start-up, the rounds that the main window sets
up when it takes the focus back, the answer window, every way out with its
verdict, and a program without its pictures.

What happened is read from the event log: `round target=<k> place=<p>` says
which place is right. The screenshots findflag-main, findflag-answer,
findflag-about and findflag-no-pictures are for the eye.
"""

import re
from collections import namedtuple

import desktop

MAIN_TITLE = r"^Vexilo i USNavy v\.1\.0$"
ANSWER_TITLE = r"^Prawidłowa odpowiedź$"
ABOUT_TITLE = r"^O mnie$"
ROUND = r"^round target=(\d+) place=([1-9])$"
NEW_ROUND = r"^(activate|round)"

# The grid of places, row by row: column lefts, row tops, and a place's size.
PLACE_LEFTS = (16, 160, 304)
PLACE_TOPS = (64, 160, 256)
PLACE_SIZE = (129, 89)
WYJDZ = (368 + 37, 456 + 12)  # the middle of the exit button "&Wyjdź"
ANSWER_OK = (160 + 37, 320 + 12)  # the answer window's OK button
ABOUT_OK = (111 + 37, 180 + 12)  # the about window's OK button
ANSWER_FIRST_SHOWN_AT = (200, 108)  # its frame's top left on the screen
ANSWER_OUTER_SIZE = (385, 385)  # as designed, frame and all

VERDICT_AT_START = " Twój wynik: 0 %   POĆWICZ!"


def folder_problem(path):
    """The folder message of the program at path: it names the folder the
    program reads its pictures from."""
    return "Problemy w folderze " + desktop.picture_folder(path)


def missing_picture_report(path):
    """A pattern of the default error report on a picture missing from the
    folder of the program at path: the file and the reason, in Polish."""
    return (re.escape(f"Nie można wczytać obrazu „{desktop.picture_folder(path)}/")
            + r"[a-z0-9]+\.bmp" + re.escape("”: nie ma takiego pliku."))

Round = namedtuple("Round", "target place")


def round_of(m):
    """The target and place of a round event matched by ROUND."""
    return Round(int(m.group(1)), int(m.group(2)))


def next_round(app):
    """Waits for the next round; returns its target and place."""
    return round_of(app.wait_event(ROUND))


def place_centre(k):
    """Client coordinates of the middle of place k (1..9)."""
    return (PLACE_LEFTS[(k - 1) % 3] + PLACE_SIZE[0] // 2,
            PLACE_TOPS[(k - 1) // 3] + PLACE_SIZE[1] // 2)


def wrong_place(right):
    return 1 if right != 1 else 2


def wrong_place_beside_the_answer(main, right):
    """A place other than `right` whose middle the answer window, where it
    first shows, leaves free."""
    g = main.geometry()
    left, top = ANSWER_FIRST_SHOWN_AT
    for k in (3, 6, 9, 2, 5, 8):
        x, y = place_centre(k)
        if k != right and not (left <= g.x + x < left + ANSWER_OUTER_SIZE[0]
                               and top <= g.y + y < top + ANSWER_OUTER_SIZE[1]):
            return k
    raise AssertionError("the answer window would hide every place")


def outer_rect(window):
    """The window's frame on the screen: left, top, right, bottom."""
    return window.outer_rect()


def covers(window, x, y):
    return window.covers(x, y)


# How far a click keeps from a window above: mutter's frames take clicks a
# few pixels outside what they show, for resizing.
COVER_MARGIN = 12


def visible_place(main, cover, places=range(1, 10)):
    """A place of `places` with a point that `cover`, a window that may lie
    above the main window, leaves free (by COVER_MARGIN); returns (place,
    client point). The answer window, where it first shows, hides most of
    the grid."""
    g = main.geometry()
    m = COVER_MARGIN
    for k in places:
        left, top = PLACE_LEFTS[(k - 1) % 3], PLACE_TOPS[(k - 1) // 3]
        for fx in (0.5, 0.15, 0.85):
            for fy in (0.5, 0.15, 0.85):
                x, y = left + int(PLACE_SIZE[0] * fx), top + int(PLACE_SIZE[1] * fy)
                if not any(covers(cover, g.x + x + dx, g.y + y + dy)
                           for dx in (-m, 0, m) for dy in (-m, 0, m)):
                    return k, (x, y)
    raise AssertionError(f"{cover!r} hides every place of {list(places)}")


class FindflagTest(desktop.DesktopTestCase):
    def start(self, name="findflag"):
        """Starts the program and waits for its first round; returns the
        program, its main window (active) and the round."""
        app, main, first = self.start_trainer(name, MAIN_TITLE, ROUND)
        return app, main, round_of(first)

    def wrong_click(self, app, main, right):
        """Clicks a place other than `right`; waits for the judgement and the
        round that the click sets up, and returns that round."""
        k = wrong_place(right)
        main.click(*place_centre(k))
        app.wait_event(rf"^click {k} wrong$")
        return next_round(app)

    def open_answer(self, app, main, current):
        self.wrong_click(app, main, current.place)
        return app.window(ANSWER_TITLE).wait_active()

    def open_about(self, app, main, current):
        return self.open_by_key(app, "alt+o", ABOUT_TITLE)

    def click_title_bar_beside(self, window, cover):
        """Clicks the window's title bar where `cover` leaves it free,
        between the window manager's buttons."""
        left, right, y = window.title_bar_span()
        free = [x for x in range(right - 10, left, -10) if not covers(cover, x, y)]
        self.assertTrue(free, f"{cover!r} hides the title bar")
        self.desktop.click_at(free[0], y)

    def stacking(self):
        """The ids of the managed windows, bottom to top."""
        out = self.desktop.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        return [int(wid, 16) for wid in re.findall(r"0x[0-9a-fA-F]+", out)]

    # Start-up

    def test_start_up_draws_a_round_with_the_exit_button_focused(self):
        app, main, _ = self.start()
        app.assert_no_event(r"^(message|activate|round)")
        self.assertEqual(len(app.events()), 2)
        self.grab(main)
        main.screenshot("findflag-main")

        self.desktop.key("space")  # presses the focused button
        self.close_box(app, "findflag", VERDICT_AT_START)
        self.assertEqual(app.wait_exit(), 0)

    # When a new round is set up

    def test_closing_the_answer_or_about_window_sets_up_one_round(self):
        app, main, current = self.start()
        cases = [
            ("answer window, OK", self.open_answer, ANSWER_OK, "findflag-answer"),
            ("answer window, close box", self.open_answer, None, None),
            ("about window, OK", self.open_about, ABOUT_OK, "findflag-about"),
            ("about window, close box", self.open_about, None, None),
        ]
        for how, open_window, ok_button, shot in cases:
            with self.subTest(how):
                window = open_window(app, main, current)
                if how == "answer window, OK":  # shown for the first time
                    self.assertEqual(outer_rect(window)[:2], ANSWER_FIRST_SHOWN_AT)
                app.assert_no_event(NEW_ROUND)
                if shot:
                    self.grab(window)
                    window.screenshot(shot)

                if ok_button:
                    window.click(*ok_button)
                else:
                    window.click_close_box()
                window.wait_hidden()
                main.wait_active()
                app.wait_event(r"^activate$")
                current = next_round(app)
                app.assert_no_event(NEW_ROUND)
        self.assertEqual(app.count(r"^message"), 0)

    def test_a_click_on_a_picture_from_another_window_is_judged_against_the_round_on_screen(self):
        # The answer window or the about window moved aside leaves a part
        # of every place free.
        def from_answer_window(app, main, current, first_time):
            if first_time:
                current = self.wrong_click(app, main, current.place)
                answer = app.window(ANSWER_TITLE).wait_active()
                answer.move_to(0, desktop.SCREEN_SIZE[1] - 400)
                return answer, current
            answer = app.window(ANSWER_TITLE)
            answer.activate()
            return answer, current

        def from_about_window(app, main, current, first_time):
            about = self.open_about(app, main, current)
            if first_time:
                about.move_to(0, 0)
            return about, current

        for how, open_window in (("answer window", from_answer_window),
                                 ("about window", from_about_window)):
            with self.subTest(how):
                app, main, current = self.start()
                for time in range(3):
                    window, current = open_window(app, main, current, time == 0)
                    app.assert_no_event(NEW_ROUND)

                    # The main window takes the focus, and no round of its own.
                    _, point = visible_place(main, window, [current.place])
                    main.click(*point)
                    judged = app.wait_event(r"^(activate|click)").string
                    self.assertEqual(judged, f"click {current.place} right")
                    current = next_round(app)
                    main.wait_active()
                    app.assert_no_event(NEW_ROUND)
                    self.assertTrue(window.is_visible())
                self.assertEqual(app.count(r"^activate$"), 1)

    def test_a_click_beside_the_pictures_from_another_window_sets_up_a_round_first(self):
        app, main, current = self.start()
        about = self.open_about(app, main, current)
        # The frames of the score, which take no clicks.
        g = main.geometry()
        m = COVER_MARGIN
        spot = next((x, y) for x in range(20, 170, 10) for y in (354, 386, 418, 450)
                    if not any(about.covers(g.x + x + dx, g.y + y + dy)
                               for dx in (-m, 0, m) for dy in (-m, 0, m)))
        seen = len(app.events())
        main.click(*spot)
        try:
            app.wait_event(r"^activate$", timeout=10)
        except AssertionError:
            # Mutter has once (on a desktop just started, under load) taken
            # such a click for nothing: the about window kept the focus and
            # the program saw no press at all. Only then, once more.
            if (self.desktop.window_manager.name != "mutter" or len(app.events()) != seen
                    or not about.is_active()):
                raise
            main.click(*spot)
            app.wait_event(r"^activate$")
        next_round(app)
        main.wait_active()
        app.assert_no_event(NEW_ROUND)

    def test_back_from_another_application(self):
        # The main window was the program's focused window: the round stays.
        app, main, current = self.start()
        returns = {"task bar": main.activate, "title bar": main.click_title_bar}
        self.check_returns_keep_the_round(app, main, returns, NEW_ROUND)
        self.assertEqual(app.count(r"^round"), 1)

        # The about window was: the return sets up a round.
        self.open_about(app, main, current)
        other = self.start_other_application()
        other.wait_active()
        app.assert_no_event(NEW_ROUND)
        main.activate()
        main.wait_active()
        app.wait_event(r"^activate$")
        next_round(app)
        app.assert_no_event(NEW_ROUND)

    def test_a_wrong_click_with_the_answer_window_open_behind_changes_it_in_place(self):
        app, main, first = self.start()
        self.wrong_click(app, main, first.place)
        answer = app.window(ANSWER_TITLE).wait_active()
        showing_first = self.grab(answer)
        where = outer_rect(answer)

        self.click_title_bar_beside(main, answer)  # back: a new round
        main.wait_active()
        app.wait_event(r"^activate$")
        second = next_round(app)

        k, point = visible_place(main, answer, [k for k in range(1, 10) if k != second.place])
        main.click(*point)
        app.wait_event(rf"^click {k} wrong$")
        next_round(app)
        app.assert_no_event(NEW_ROUND)
        self.assertTrue(main.is_active())
        stack = self.stacking()
        self.assertLess(stack.index(answer.id), stack.index(main.id),
                        "the answer window came to the front")
        self.assertEqual(outer_rect(answer), where)

        # It shows the flag just missed: other pixels for another flag. (Its
        # pixels are read once it is in front again and has painted.)
        behind = self.grab(answer)
        answer.activate()
        answer.wait_active()
        showing_second = self.grab(answer, unlike=behind)
        self.assertEqual(showing_second != showing_first, second.target != first.target,
                         f"flags {first.target} then {second.target}: changed pixels?")

    def test_a_double_click_is_judged_once(self):
        # The second click well after the answer window has come up (if it
        # has; under load it may come later), well within the double-click
        # time; or 30 ms after the first, while the answer window opens.
        for right, delay in ((True, 200), (False, 200), (False, 30)):
            with self.subTest(("right" if right else "wrong") + f", {delay} ms apart"):
                app, main, first = self.start()
                k = first.place if right else wrong_place_beside_the_answer(main, first.place)
                main.double_click(*place_centre(k), delay=delay)
                app.wait_event(rf"^click {k} {'right' if right else 'wrong'}$")
                next_round(app)
                app.wait_event(r"^second input$")
                app.assert_no_event(r"^(click|activate|round)")
                if right:
                    continue
                # The answer window that the first click opened stays in
                # front, with the focus.
                answer = app.window(ANSWER_TITLE).wait_active()
                stack = self.stacking()
                self.assertGreater(stack.index(answer.id), stack.index(main.id),
                                   "the answer window went behind the main window")
                self.desktop.screenshot(f"findflag-double-click-wrong-{delay}ms")
                app.assert_no_event(r"^(click|activate|round)")
                self.assertEqual(app.count(r"^click"), 1)

    def test_one_gesture_on_the_right_picture_is_one_answer(self):
        # Each a gesture that gives two inputs within the double-click
        # interval: the second answers nothing, and the drill goes on.
        def at(main, k):
            x, y = main.screen_point(*place_centre(k))
            return ["mousemove", str(x), str(y)]

        gestures = {
            "triple click": lambda main, k: at(main, k) + ["click", "--repeat", "3",
                                                           "--delay", "120", "1"],
            "a digit held while clicking": lambda main, k: at(main, k) + [
                "keydown", str(k), "click", "1", "keyup", str(k)],
            "a click followed at once by a digit": lambda main, k: at(main, k) + [
                "click", "1", "key", str(k)],
            "the same digit twice 30 ms apart": lambda main, k: [
                "key", "--delay", "30", str(k), str(k)],
        }
        for name, gesture in gestures.items():
            with self.subTest(name):
                app, main, first = self.start()
                self.desktop.quick_inputs(*gesture(main, first.place))
                app.wait_event(rf"^click {first.place} right$")
                following = next_round(app)
                app.wait_event(r"^second input$")
                main.wait_active()
                app.assert_no_event(r"^(click|activate|round|message)")
                self.assertEqual(app.count(r"^click"), 1)
                # The drill goes on: the next answer, at a person's pace.
                main.click(*place_centre(following.place))
                app.wait_event(rf"^click {following.place} right$")
                next_round(app)
                # A press held back for each input after the first.
                self.assertEqual(app.count(r"^second input"), 2 if name == "triple click" else 1)
                self.desktop.key("Escape")
                self.close_box(app, "findflag", pattern=r"^ Twój wynik: ")
                self.assertEqual(app.wait_exit(), 0)

    def test_enter_held_in_the_answer_window_closes_it_and_presses_nothing_more(self):
        app, main, first = self.start()
        answer = self.open_answer(app, main, first)
        app.assert_no_event(NEW_ROUND)
        self.desktop.hold_key("Return", 2)
        answer.wait_hidden()
        main.wait_active()
        app.wait_event(r"^activate$")
        next_round(app)
        app.assert_no_event(r"^(activate|round|click|message|exit)")
        self.assertTrue(app.running)
        self.assertEqual(app.count(r"^click"), 1)

    # Leaving the program

    def test_every_way_out_shows_the_verdict_once_and_ends_the_program(self):
        ways_out = {
            "Escape": lambda main: self.desktop.key("Escape"),
            "W": lambda main: self.desktop.key("w"),
            "Alt+W": lambda main: self.desktop.key("alt+w"),
            "Wyjdź button": lambda main: main.click(*WYJDZ),
            "close box": lambda main: main.click_close_box(),
            "Alt+F4": lambda main: main.close(),
        }
        self.check_ways_out(self.start, ways_out, "findflag", VERDICT_AT_START)

    # Without pictures

    def test_without_the_picture_folder(self):
        path = self.program_copy("findflag", pictures=False)
        app = self.start_program(path)
        main = app.window(MAIN_TITLE)
        app.wait_event(r"^activate$")
        current = next_round(app)
        self.close_box(app, "findflag", folder_problem(path))
        main.wait_active()
        app.assert_no_event(r"^(activate|round|message)")

        # The round stands as far as it got: its place is right. The next
        # set-up fails.
        main.click(*place_centre(current.place))
        app.wait_event(rf"^click {current.place} right$")
        current = next_round(app)
        self.close_box(app, "findflag", pattern="^" + missing_picture_report(path) + "$")
        main.wait_active()
        app.assert_no_event(r"^(activate|round|message)")

        # A wrong click: the answer window opens, its picture fails, and the
        # click sets up no round, neither before the report nor after it;
        # the answer window keeps the focus.
        k = wrong_place(current.place)
        main.click(*place_centre(k))
        app.wait_event(rf"^click {k} wrong$")
        after = app.wait_event(r"^(round|message) ").string
        self.assertRegex(after, '^message "findflag" "' + missing_picture_report(path) + '"$')
        app.window(ANSWER_TITLE)
        app.window(r"^findflag$").wait_active()
        self.desktop.screenshot("findflag-no-pictures")
        self.desktop.key("Return")
        app.wait_event(r"^message closed$")
        app.assert_no_event(r"^(activate|round|message)")
        answer = app.window(ANSWER_TITLE).wait_active()

        # Back in the main window, whose round fails again, and out. The
        # score was brought up to date all the same: the verdict judges
        # 1 right of 2, not the 100 % of before the wrong click.
        self.desktop.key("Return")  # the answer window's OK
        answer.wait_hidden()
        app.wait_event(r"^activate$")
        next_round(app)
        self.close_box(app, "findflag", folder_problem(path))
        main.wait_active()
        self.desktop.key("Escape")
        self.close_box(app, "findflag", " Twój wynik: 50 %   POĆWICZ!")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    desktop.main()
