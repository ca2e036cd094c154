"""The desktop harness itself, on the built nameflag and on a scripted event log."""

import os
import shutil
import tempfile
import unittest

import desktop

MAIN_TITLE = r"^Vexilo v\.2\.0$"


class HarnessTest(desktop.DesktopTestCase):
    def test_waits_consume_events_in_order(self):
        # A stand-in program: events among other output, Polish text, exit code 3.
        script = r"""
            echo 'qt.qpa.xcb: some warning' >&2
            echo 'vexilo.events: activate' >&2
            echo 'vexilo.events: round target=5' >&2
            echo 'vexilo.events: message "nameflag" " BŁĄD !! powinno być : 5 (FIVE)"' >&2
            echo 'vexilo.events: round target=7' >&2
            echo 'vexilo.events: exit' >&2
            exit 3
        """
        app = self.start_program("/bin/sh", args=("-c", script))
        self.assertEqual(app.wait_exit(), 3)
        self.assertEqual(app.events()[0], "activate")
        self.assertEqual(app.wait_event(r"^round target=(\d+)$").group(1), "5")
        self.assertEqual(app.wait_event(r"^message ").group(0), "message ")
        self.assertIn("powinno być : 5 (FIVE)", app.events()[2])
        self.assertEqual(app.wait_event(r"^round target=(\d+)$").group(1), "7")
        # Behind the read position: neither waited for again nor reported as new.
        with self.assertRaisesRegex(AssertionError, "program ended"):
            app.wait_event(r"^activate$")
        app.assert_no_event(r"^(activate|round)", quiet_time=0)
        with self.assertRaisesRegex(AssertionError, "unexpected event 'exit'"):
            app.assert_no_event(r"^exit$", quiet_time=0)
        self.assertEqual(app.count(r"^round "), 2)
        self.assertEqual(app.count(r"^round ", start=app.position), 0)
        self.assertIn("qt.qpa.xcb: some warning", app.output())

    def test_client_geometry_is_where_the_screen_shows_the_window(self):
        app = self.start_program("nameflag")
        main = app.window(MAIN_TITLE).wait_active()
        g = main.geometry()
        self.assertGreater(main.frame_extents().top, 0,
                           f"{self.desktop.window_manager} draws a title bar")

        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)

        def grab(*source):
            path = os.path.join(folder, "grab.ppm")
            self.desktop.run(["import", *source, path])
            with open(path, "rb") as f:
                return f.read()

        def steady(*source):
            # A compositing window manager may show an older frame for a
            # moment: the picture counts once two grabs agree.
            last = [grab(*source)]

            def again():
                now, before = grab(*source), last[0]
                last[0] = now
                return now if now == before else None
            return desktop.wait_until(again, desktop.TIMEOUT, f"{source} to settle")

        # The window's own picture is the part of the screen at its client geometry.
        window = steady("-window", str(main.id))
        desktop.wait_until(
            lambda: steady("-window", "root", "-crop",
                           f"{g.width}x{g.height}+{g.x}+{g.y}", "+repage") == window,
            desktop.TIMEOUT, "the screen to show the window's picture")

    def test_title_bar_and_close_box_of_the_window_manager(self):
        # Where the harness clicks on another application's frame: the title
        # bar activates the window, the close box closes it.
        other = self.start_other_application()
        other.wait_active()
        app = self.start_program("nameflag")
        main = app.window(MAIN_TITLE).wait_active()
        left, right, _ = other.title_bar_span()
        self.assertLess(left, right, "no free title bar between the buttons")
        other.click_title_bar()
        other.wait_active()
        other.click_close_box()
        other.wait_hidden()
        other.process.wait(desktop.TIMEOUT)  # xmessage ends when its window is closed
        main.wait_active()

    def test_focus_follows_clicks_and_task_switches_and_alt_f4_ends_the_program(self):
        app = self.start_program("nameflag")
        main = app.window(MAIN_TITLE).wait_active()
        self.assertGreater(os.path.getsize(main.screenshot("harness-main")), 0)

        other = self.start_other_application()
        other.wait_active()
        main.click(100, 60)  # a spot without a control
        main.wait_active()
        other.activate()
        main.click_title_bar()
        main.wait_active()
        other.click(5, 5)
        other.wait_active()
        main.activate()
        self.desktop.screenshot("harness-desktop")

        main.close()
        # The finished program asks for a verdict box first; close it like a user.
        box = desktop.wait_until(lambda: not app.running or app.windows(r"^nameflag$"),
                                 desktop.TIMEOUT, "the program to end or show its verdict",
                                 lambda: self.desktop._describe_windows() + app._report())
        if app.running:
            box[0].wait_active()
            self.desktop.key("Return")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
