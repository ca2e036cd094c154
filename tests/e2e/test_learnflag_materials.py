"""learnflag's class materials from its window on a real desktop: the File
menu with the chart, the flash cards and the test, driven from the
keyboard; the test's dialog, whose choices stay for the next test; the
files the file dialog names, read back with poppler-utils, and the test
made again from its variant on the command line.

The screenshots are for the eye: learnflag-file-menu, learnflag-test-dialog,
and the pages as printed, rendered at 150 dpi from the real pictures:
learnflag-cards-pictures, learnflag-cards-names, learnflag-test-page,
learnflag-test-key.
"""

import os
import shutil
import subprocess
import tempfile

import desktop
from test_learnflag import CHART_READ, MAIN_TITLE, NAMES, file_dialog, type_file_name
from test_learnflag_commandline import pdf_pages, pdf_text, required_tools

SHOT_DPI = 150
FILE_MENU = "alt+p"
# The File menu's items for the documents, by their letters.
SAVE_CARDS = "i"
SAVE_TEST = "r"


class MaterialsTest(desktop.DesktopTestCase):
    def setUp(self):
        super().setUp()
        required_tools(self)
        self.folder = tempfile.mkdtemp(prefix="vexilo-e2e-materials-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def start(self):
        """learnflag with its chart, its main window active."""
        app = self.start_program("learnflag")
        main = app.window(MAIN_TITLE)
        app.wait_event(CHART_READ)
        main.wait_active()
        return app, main

    def quit(self, app):
        self.desktop.key("ctrl+q")
        self.assertEqual(app.wait_exit(), 0)

    def shoot_page(self, pdf, page, name):
        """Renders a page at print resolution into the screenshot folder."""
        target = os.path.join(desktop.screenshot_dir(), name)
        subprocess.run(["pdftoppm", "-png", "-r", str(SHOT_DPI), "-f", str(page), "-l", str(page),
                        "-singlefile", pdf, target], check=True)

    def open_file_menu(self, app, main):
        main.wait_active()
        before = len(app.windows())
        self.desktop.key(FILE_MENU)
        desktop.wait_until(lambda: len(app.windows()) > before, desktop.TIMEOUT,
                           "the File menu to open", self.desktop._describe_windows)

    def save_through_file_dialog(self, app, main, path):
        """Answers the file dialog that is opening with path."""
        dialog = file_dialog(app, main)
        type_file_name(app, path)
        self.assertEqual(app.wait_event(r"^pdf (saved|failed) (.*)$").groups(), ("saved", path))
        dialog.wait_hidden()

    def test_flash_cards_from_the_file_menu(self):
        app, main = self.start()
        self.open_file_menu(app, main)
        self.desktop.screenshot("learnflag-file-menu")
        self.desktop.key(SAVE_CARDS)
        path = os.path.join(self.folder, "fiszki.pdf")
        self.save_through_file_dialog(app, main, path)
        self.assertEqual(pdf_pages(path)[0], 8)
        flat = " ".join(pdf_text(path).split())
        for name in NAMES:
            self.assertIn(" ".join(name.split()), flat)
        self.shoot_page(path, 1, "learnflag-cards-pictures")
        self.shoot_page(path, 2, "learnflag-cards-names")
        self.quit(app)

    def test_a_test_chosen_in_its_dialog_and_made_again_from_its_variant(self):
        app, main = self.start()
        self.open_file_menu(app, main)
        self.desktop.key(SAVE_TEST)
        dialog = app.window("^Sprawdzian$")
        dialog.wait_active()
        # The count first; then down the dialog: the numeral pennants stay,
        # the substitutes go, the special flags stay; a variant given.
        self.desktop.key("ctrl+a")
        self.desktop.run(["xdotool", "type", "--delay", "30", "12"])
        self.desktop.key("Tab", "Tab", "space", "Tab", "Tab", "space", "Tab", "ctrl+a")
        self.desktop.run(["xdotool", "type", "--delay", "30", "48213"])
        self.desktop.park_pointer()
        self.grab(dialog)  # painted
        dialog.screenshot("learnflag-test-dialog")
        self.desktop.key("Return")
        app.wait_event(r"^test variant=48213 count=12$")
        path = os.path.join(self.folder, "sprawdzian.pdf")
        self.save_through_file_dialog(app, main, path)
        self.assertEqual(pdf_pages(path)[0], 2)
        self.shoot_page(path, 1, "learnflag-test-page")
        self.shoot_page(path, 2, "learnflag-test-key")

        # The same test from the command line, by its variant.
        again = os.path.join(self.folder, "znowu.pdf")
        subprocess.run([desktop.program_path("learnflag"), "--pdf", again, "--test", "--count",
                        "12", "--groups", "numeral,special", "--variant", "48213"],
                       env=desktop.session_free_environment(), capture_output=True, check=True,
                       timeout=desktop.TIMEOUT)
        self.assertEqual(pdf_text(again), pdf_text(path))

        # The dialog offers the same choices again: accepted as they are,
        # the same variant; the file dialog is cancelled.
        self.open_file_menu(app, main)
        self.desktop.key(SAVE_TEST)
        app.window("^Sprawdzian$").wait_active()
        self.desktop.key("Return")
        app.wait_event(r"^test variant=48213 count=12$")
        dialog = file_dialog(app, main)
        self.desktop.key("Escape")
        dialog.wait_hidden()
        app.assert_no_event(r"^pdf ")
        self.quit(app)


if __name__ == "__main__":
    desktop.main()
