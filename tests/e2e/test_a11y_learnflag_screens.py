"""learnflag's practice windows on a laptop's screen, 1366x768 at a scale
of 1.25 (QT_SCALE_FACTOR), by the mouse alone (the modules
test_a11y_learnflag_screens_* play it on other screens): "Kto ćwiczy?", a series with
its new flags shown and its questions answered, its end, "Twoje pomyłki"
and "Raport klasy" each fit the screen, and every button is clicked where
it shows; while the series runs the chart's names cannot be read, and the
verdict of each answer is announced on the accessibility bus.

Where the buttons are is read from the bus (in the program's own pixels,
turned into the screen's by the scale); the clicks are real (xdotool). The
screenshots learnflag-screens-* are for the eye.
"""

import os
import shutil
import tempfile

import atspi
import desktop
from test_learnflag import MAIN_TITLE, NAMES

MAIN = "Vexilo \N{EN DASH} tablica flag"
STEP = (r"^practice (?:question (\d+) (picture|name) asked=(\d+) right=(\d)"
        r"|new flag (\d+)|end asked=(\d+))")


class LearnflagScreensTest(atspi.AccessibleTestCase):
    screen_size = (1366, 768)
    scale = 1.25

    @property
    def shot(self):
        return "learnflag-screens-%dx%d-" % self.screen_size

    def setUp(self):
        super().setUp()
        self.home = tempfile.mkdtemp(prefix="vexilo-e2e-screens-")
        self.addCleanup(shutil.rmtree, self.home, True)

    def start(self):
        app = self.start_program("learnflag", env={
            "QT_SCALE_FACTOR": str(self.scale),
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_CONFIG_HOME": os.path.join(self.home, "config")})
        app.window(MAIN_TITLE).wait_active()
        app.wait_event(r"^chart pictures=32 unreadable=0$")
        return app

    def on_screen(self, node):
        """The object's rectangle on the screen, in the screen's pixels."""
        x, y, w, h = node.extents
        return (round(x * self.scale), round(y * self.scale), round(w * self.scale), round(h * self.scale))

    def assert_fits(self, node, what):
        x, y, w, h = self.on_screen(node)
        self.assertTrue(w > 0 and h > 0, f"{what} has no size: {node.extents}")
        self.assertTrue(0 <= x and x + w <= self.screen_size[0] and 0 <= y and y + h <= self.screen_size[1],
                        f"{what} is off the screen: {(x, y, w, h)}")

    def click(self, node, what):
        """A real click in the middle of the object, which must be on the
        screen."""
        self.assert_fits(node, what)
        x, y, w, h = self.on_screen(node)
        self.desktop.click_at(x + w // 2, y + h // 2)

    def button(self, window, name):
        return window.find(role="push button", name=name)

    def test_a_series_by_the_mouse_on_a_laptop_screen(self):
        app = self.start()
        main = self.window(app, MAIN)
        chart = main.find(role="list")

        # "Kto ćwiczy?" from the tool bar; a name typed, "Ćwicz" clicked.
        self.click(self.button(main, "Powtórki"), "Powtórki")
        dialog = self.window(app, "Kto ćwiczy?")
        self.assert_fits(dialog, "Kto ćwiczy?")
        app.window("^Kto ćwiczy\\?$").screenshot(self.shot + "learners")
        self.desktop.run(["xdotool", "type", "--delay", "30", "Zuzanna Kowalczyk"])
        self.click(self.button(dialog, "Ćwicz"), "Ćwicz")

        series = self.window(app, "Powtórki \N{EN DASH} Zuzanna Kowalczyk")
        self.assertEqual(series.role, "dialog")
        self.assert_fits(series, "the series window")
        x_window = app.window("^Powtórki \N{EN DASH} Zuzanna Kowalczyk$")
        left, top, right, bottom = x_window.outer_rect()
        self.assertTrue(left >= 0 and top >= 0 and right <= self.screen_size[0] and bottom <= self.screen_size[1],
                        f"the series window with its frame is off the screen: "
                        f"{(left, top, right, bottom)}")
        # While it runs, the chart's names cannot be read.
        # (Each item read with the learner's level after its name.)
        items = chart.children
        self.assertTrue(all(item.name.split(",")[0] == f"Flaga {k}"
                            for k, item in enumerate(items, 1)),
                        [item.name for item in items])

        shots, answers = set(), 0
        while True:
            step = app.wait_event(STEP)
            if step.group(5):
                if "new" not in shots:
                    shots.add("new")
                    x_window.screenshot(self.shot + "new-flag")
                self.click(self.button(series, "Dalej"), "Dalej of a new flag")
                continue
            if step.group(6) is not None:
                break
            number, kind, asked, right = step.groups()[:4]
            # The second answer wrong, the others right.
            choice = right if answers != 1 else str(int(right) % 4 + 1)
            buttons = atspi.wait_until(
                lambda: [b for b in series.find_all(role="push button")
                         if b.name.startswith(f"{choice}. ")] or None,
                f"choice {choice}")
            if kind not in shots:
                shots.add(kind)
                x_window.screenshot(self.shot + f"question-{kind}")
            for b in series.find_all(role="push button"):
                if b.name[:3] in {f"{i}. " for i in range(1, 5)}:
                    self.assert_fits(b, b.name)
            since = self.events.mark()
            self.click(buttons[0], f"choice {choice}")
            verdict = app.wait_event(r"^practice answer (\d) (right|wrong)$").groups()
            self.assertEqual(verdict[0], choice)
            # The verdict, announced.
            label = atspi.wait_until(
                lambda: next((n for n in series.walk()
                              if n.name.startswith(("Dobrze! To ", "Źle. Wybrano "))), None),
                "the verdict shown")
            self.events.wait_name(label, since)
            answers += 1
            if answers == 2:
                x_window.screenshot(self.shot + "answer-wrong")
            go_on = atspi.wait_until(
                lambda: next((b for b in series.find_all(role="push button")
                              if b.name in ("Dalej", "Koniec serii")), None), "Dalej")
            self.click(go_on, go_on.name)
        self.assertGreaterEqual(answers, 4)
        summary = atspi.wait_until(
            lambda: next((n for n in series.walk() if "Następne flagi do powtórki" in
                          (n.text or n.name or "")), None), "the end's next due day")
        self.assertIn("jutro", summary.text or summary.name)
        x_window.screenshot(self.shot + "end")
        self.click(self.button(series, "Zamknij"), "Zamknij")
        self.wait_gone(series)
        # The names are back.
        atspi.wait_until(lambda: [item.name.split(",")[0] for item in chart.children] == NAMES,
                         "the chart's names back")

        # "Twoje pomyłki", from the tool bar.
        self.click(self.button(main, "Twoje pomyłki"), "Twoje pomyłki")
        confusions = self.window(app, "Twoje pomyłki \N{EN DASH} Zuzanna Kowalczyk")
        self.assert_fits(confusions, "Twoje pomyłki")
        confusions_window = app.window("^Twoje pomyłki")
        confusions_window.screenshot(self.shot + "confusions")
        self.click(self.button(confusions, "Zamknij"), "Zamknij of Twoje pomyłki")
        confusions_window.wait_hidden()

        # "Raport klasy", from the menu Plik (by its keys: an open menu holds
        # the pointer).
        self.desktop.key("alt+p")
        atspi.wait_until(
            lambda: next((n for n in main.walk() if n.role == "menu item"
                          and n.name.startswith("Raport klasy")), None), "Raport klasy…")
        self.desktop.key("l")
        report = self.window(app, "Raport klasy")
        self.assert_fits(report, "Raport klasy")
        for b in report.find_all(role="push button"):
            self.assert_fits(b, b.name)
        report_window = app.window("^Raport klasy$")
        report_window.screenshot(self.shot + "report")
        self.click(self.button(report, "Anuluj"), "Anuluj of Raport klasy")
        report_window.wait_hidden()
        app.window(MAIN_TITLE).click_close_box()
        self.assertEqual(app.wait_exit(), 0)



if __name__ == "__main__":
    desktop.main()
