"""learnflag through the accessibility bus, as a screen reader's user reads
the chart: a list of 32 items named after their flags, the group headings
beside it; with the names hidden (Ctrl+H) the items are "Flaga 1" to
"Flaga 32" and nothing on the bus names a flag, until one is revealed,
which the bus announces.

The keys go to the window as real input; everything else is read from the
bus. The tree of the main window as the bus shows it is saved as
a11y-learnflag-main.txt beside the screenshots.
"""

import os
import shutil
import tempfile

import atspi
import desktop
from test_a11y_findflag import assert_gives_no_flag_away
from test_learnflag import HEADINGS, MAIN_TITLE, NAMES

MAIN = "Vexilo \N{EN DASH} tablica flag"
HIDDEN_NAMES = [f"Flaga {n}" for n in range(1, 33)]

# The menu bar: each menu's key (Alt and its underlined letter) and its
# first item, by which the open menu is known on the bus.
MENUS = {
    "Plik": ("alt+p", "Drukuj tablicę\N{HORIZONTAL ELLIPSIS}"),
    "Widok": ("alt+w", "Powiększ"),
    "Ćwiczenia": ("alt+i", "Powtórki"),  # Alt+W is Widok's
    "Pomoc": ("alt+c", "O programie"),
}


class LearnflagAccessibilityTest(atspi.AccessibleTestCase):
    def quit(self, app):
        """Ends learnflag by its close box and checks that it ends well. Not
        by Ctrl+Q: Qt's bridge to the accessibility bus holds each key
        event until the bus has seen it, and what it holds at the program's
        end, or for a window that has gone, it drops unfreed (Qt's leak,
        which LeakSanitizer would report against the sanitized build now
        and then)."""
        app.window(MAIN_TITLE).click_close_box()
        self.assertEqual(app.wait_exit(), 0)

    def test_chart_reads_as_a_list_that_keeps_the_names_while_they_are_hidden(self):
        app = self.start_program("learnflag")
        app.window(MAIN_TITLE).wait_active()
        app.wait_event(r"^chart pictures=32 unreadable=0$")
        main = self.window(app, MAIN)
        chart = main.find(role="list")
        self.save_tree(main, "a11y-learnflag-main")

        items = chart.children
        self.assertEqual([item.role for item in items], ["list item"] * 32)

        def names():
            return [item.name for item in items]

        self.assertEqual(names(), NAMES)

        # Hidden: only places, in reading order, and no flag named anywhere
        # in the program's windows.
        self.desktop.key("ctrl+h")
        app.wait_event(r"^names hidden$")
        atspi.wait_until(lambda: names() == HIDDEN_NAMES, "the items named by their places")
        assert_gives_no_flag_away(self, self.application(app))

        # A reveal of the selected flag (Home: the first; Right: the next)
        # names that one item, and the bus says so.
        for keys, place in ((("Home", "Return"), 1), (("Right", "space"), 2)):
            with self.subTest(keys=keys):
                mark = self.events.mark()
                self.desktop.key(*keys)
                app.wait_event(f"^reveal {place}$")
                item = items[place - 1]
                self.events.wait_name(item, since=mark)
                atspi.wait_until(lambda: item.name == NAMES[place - 1], "the revealed name")
                others = {other.key for other in items} - {item.key}
                self.assertFalse(self.events.changed(since=mark) & others,
                                 "other items changed their names")
        revealed = items[:2]
        self.assertEqual(names(), NAMES[:2] + HIDDEN_NAMES[2:])
        assert_gives_no_flag_away(self, self.application(app), allowed=revealed)

        # Concealed again, it is a place once more.
        self.desktop.key("Left", "Return")
        app.wait_event(r"^conceal 1$")
        atspi.wait_until(lambda: items[0].name == "Flaga 1", "the first item concealed")

        self.desktop.key("ctrl+h")
        app.wait_event(r"^names shown$")
        atspi.wait_until(lambda: names() == NAMES, "the names back on every item")

        self.quit(app)

    def test_group_headings_read_as_labels_beside_the_list(self):
        app = self.start_program("learnflag")
        app.window(MAIN_TITLE).wait_active()
        main = self.window(app, MAIN)
        items = main.find(role="list").children
        for heading in HEADINGS:
            with self.subTest(heading=heading):
                label = main.find(role="label", name=heading)
                self.assertNotIn(label, items)
        self.quit(app)

    def test_each_menu_opens_with_a_key_of_its_own(self):
        app = self.start_program("learnflag")
        window = app.window(MAIN_TITLE).wait_active()
        main = self.window(app, MAIN)
        entries = {n.name: n for n in main.find(role="menu bar").children}
        self.assertEqual(list(entries), list(MENUS))

        def popup(title):
            return entries[title].children[0]

        def open_menus():
            return [title for title in MENUS if popup(title).showing]

        def focused():
            import pyatspi

            return [n for n in main.walk() if n.has_state(pyatspi.STATE_FOCUSED)]

        before = atspi.wait_until(focused, "a control of the window to have the focus")
        for title, (keys, first_item) in MENUS.items():
            with self.subTest(title):
                window.wait_active()
                self.desktop.modified_key(*keys.split("+"))
                self.assertEqual(atspi.wait_until(open_menus, f"a menu to open on {keys}"),
                                 [title])
                self.assertEqual(popup(title).children[0].name, first_item)
                self.desktop.key("Escape")
                atspi.wait_until(lambda: not open_menus(), f"the menu {title} to close")
                # Out of the menu bar too, where Escape leaves the focus on
                # it, and back to the control that had it. (Qt's bridge to
                # the bus holds a key back until the bus has seen it, while
                # a menu's key is a shortcut that does not wait: a menu
                # opened before this Escape came would close at once.)
                self.desktop.key("Escape")
                atspi.wait_until(lambda: focused() == before,
                                 "the focus to come back from the menu bar")
        self.quit(app)

    def test_practice_reads_its_choices_without_giving_the_answer_away(self):
        # The series window as a screen reader reads it: a dialog; the asked
        # picture "Flaga", picture choices "1. Obraz 1" to "4. Obraz 4",
        # name choices by their keys and names ("1. EMERGENCY"); before the
        # answer nothing else names a flag, and the verdict is announced.
        home = tempfile.mkdtemp(prefix="vexilo-e2e-a11y-practice-")
        self.addCleanup(shutil.rmtree, home, True)
        app = self.start_program("learnflag", env={
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CONFIG_HOME": os.path.join(home, "config")})
        app.window(MAIN_TITLE).wait_active()
        app.wait_event(r"^chart pictures=32 unreadable=0$")
        self.desktop.key("ctrl+r")
        dialog = self.window(app, "Kto ćwiczy?")
        dialog.find(role="text", name="Nowy uczeń:")
        # The name field's clear button named too (before Qt shows it).
        self.assertEqual({b.name for b in dialog.find_all(role="push button")},
                         {"Ćwicz", "Anuluj", "Wyczyść pole"})
        self.desktop.run(["xdotool", "type", "--delay", "30", "Ala"])
        self.desktop.key("Return")
        series = self.window(app, "Powtórki \N{EN DASH} Ala")
        self.assertEqual(series.role, "dialog")
        kinds = set()
        series_run = 0
        while len(kinds) < 2:
            # New flags are shown with their names first; each answered
            # right, so that a series of new flags is followed by another.
            step = app.wait_event(r"^practice (?:question (\d+) (picture|name) asked=(\d+) "
                                  r"right=(\d)|new flag (\d+)|end asked=)")
            if step.group(5):
                self.desktop.key("Return")
                continue
            if step.group(1) is None:
                series_run += 1
                self.assertLess(series_run, 8, "no question of each kind in eight series")
                series.find(role="push button", name="Następna seria").press()
                continue
            number, kind, asked, right = step.groups()[:4]
            kinds.add(kind)
            pictures = {f"{i}. Obraz {i}" for i in range(1, 5)}
            keyed = {f"{i}. {name}" for i in range(1, 5) for name in NAMES}

            def choices():
                found = [b for b in series.find_all(role="push button")
                         if b.name in pictures or b.name in keyed]
                return found if len(found) == 4 else None

            buttons = atspi.wait_until(choices, "the four choices")
            if kind == "picture":
                series.find(name="Flaga")
                self.assertTrue(all(b.name in keyed for b in buttons))
                allowed = buttons
            else:
                self.assertEqual({b.name for b in buttons}, pictures)
                allowed = [n for n in series.walk()
                           if NAMES[int(asked) - 1] in (n.name, n.text)]
            assert_gives_no_flag_away(self, series, allowed=allowed)
            self.desktop.key(right)
            app.wait_event(rf"^practice answer {right} right$")
            # The verdict, announced, names the flag.
            atspi.wait_until(lambda: any(n.name.startswith("Dobrze! To ") for n in series.walk()),
                             "the verdict read")
            self.desktop.key("Return")
        # What comes after the last answer: the series' end, or a step of
        # it, which Escape ends.
        after = app.wait_event(r"^practice (?:question |new flag |end )")
        if not after.group(0).startswith("practice end "):
            self.desktop.key("Escape")
            app.wait_event(r"^practice end ")
        series.find(role="push button", name="Zamknij").press()
        # The chart reads each flag with the learner's level.
        items = self.window(app, MAIN).find(role="list").children
        levelled = [f"{name}, poziom " for name in NAMES]
        atspi.wait_until(
            lambda: all(item.name.startswith(start) and item.name.endswith(" z 5")
                        for item, start in zip(items, levelled)),
            "every flag read with its level")
        self.assertTrue(any(not item.name.endswith("poziom 0 z 5") for item in items))
        self.quit(app)

    def test_test_dialog_names_its_fields_in_polish(self):
        # The test's dialog as a screen reader reads it: the count named by
        # its label, the groups and the variant by their texts, the buttons
        # in Polish. Opened from the File menu and cancelled: nothing drawn.
        app = self.start_program("learnflag")
        window = app.window(MAIN_TITLE).wait_active()
        self.desktop.modified_key("alt", "p")
        self.application(app).find(role="menu item",
                                   name="Zapisz sprawdzian jako PDF\N{HORIZONTAL ELLIPSIS}")
        self.desktop.key("r")
        dialog = self.window(app, "Sprawdzian")
        self.save_tree(dialog, "a11y-learnflag-test-dialog")
        count = dialog.find(role="spin button", name="Liczba flag:")
        self.assertEqual(count.text, "20")
        for group in ("Proporce cyfrowe (10)", "Proporce zastępcze (4)", "Flagi specjalne (18)"):
            dialog.find(role="check box", name=group)
        dialog.find(role="check box", name="Wariant:")
        dialog.find(role="spin button", name="Wariant")
        buttons = {b.name for b in dialog.find_all(role="push button")}
        self.assertEqual(buttons, {"OK", "Anuluj"})
        dialog.find(role="push button", name="Anuluj").press()
        # Cancelled, the dialog is gone from the bus.
        root = self.application(app)
        atspi.wait_until(
            lambda: not [n for n in root.children if n.name == "Sprawdzian" and n.showing],
            "the dialog to close")
        window.wait_active()
        app.assert_no_event(r"^(test|pdf|message)")
        self.quit(app)

    def test_save_dialog_speaks_polish_whatever_the_locale(self):
        # Qt's own file dialog, as a screen reader reads its buttons: in
        # Polish like the program's own texts, under the tests' C locale and
        # under a German one alike. Opened and cancelled, nothing saved.
        for locale in ("C.UTF-8", "de_DE.UTF-8"):
            with self.subTest(locale=locale):
                app = self.start_program("learnflag", locale=locale)
                window = app.window(MAIN_TITLE).wait_active()
                self.desktop.key("ctrl+s")
                dialog = self.window(app, "Zapisz tablicę jako PDF")
                buttons = atspi.wait_until(
                    lambda: {b.name for b in dialog.find_all(role="push button")} or None,
                    "the dialog's buttons")
                self.assertLessEqual({"Zachowaj", "Anuluj"}, buttons)
                self.assertFalse({"Save", "Cancel", "Speichern", "Abbrechen"} & buttons)
                if locale != "C.UTF-8":
                    self.desktop.screenshot("learnflag-save-dialog")
                # Cancelled through the bus, as a screen reader's user
                # presses a button. (A key that closes the dialog would do
                # as well, but Qt's bridge to the bus drops the copy of its
                # release that it held for the closed dialog unfreed: Qt's
                # leak, which LeakSanitizer would report now and then.)
                dialog.find(role="push button", name="Anuluj").press()
                # Cancelled, the dialog is gone from the bus.
                root = self.application(app)
                atspi.wait_until(
                    lambda: not [n for n in root.children
                                 if n.name == "Zapisz tablicę jako PDF" and n.showing],
                    "the dialog to close")
                window.wait_active()
                app.assert_no_event(r"^(pdf|message)")
                self.quit(app)

    def test_print_dialog_speaks_polish(self):
        # Qt's print dialog, as a screen reader reads it: Polish to the last
        # word, those Qt's own catalogue leaves in English included (the
        # range of pages, double-sided printing). Opened for the cards, whose
        # pages may be chosen, its options shown, then cancelled.
        app = self.start_program("learnflag")
        window = app.window(MAIN_TITLE).wait_active()
        self.desktop.modified_key("alt", "p")
        self.application(app).find(role="menu item", name="Drukuj fiszki\N{HORIZONTAL ELLIPSIS}")
        self.desktop.key("f")
        dialog = self.window(app, "Drukowanie")
        dialog.find(role="push button", name="Opcje >>").press()
        names = atspi.wait_until(
            lambda: ({n.name for n in dialog.find_all(showing=False) if n.name}
                     if dialog.find_all(role="radio button", name="Strony") else None),
            "the dialog's options")
        self.desktop.screenshot("learnflag-print-dialog")
        self.assertLessEqual({"Strony", "Druk dwustronny", "Wyłączony",
                              "Obracanie wzdłuż dłuższej krawędzi",
                              "Obracanie wzdłuż krótszej krawędzi", "Drukuj wszystko", "Anuluj"},
                             names)
        english = {"Pages", "Double Sided Printing", "Off", "Long side binding",
                   "Short side binding", "Print all", "Pages from", "Copies", "Options",
                   "Cancel", "Print", "Printer", "Collate", "Reverse", "Color Mode"}
        self.assertFalse(english & names, sorted(english & names))
        dialog.find(role="push button", name="Anuluj").press()
        root = self.application(app)
        atspi.wait_until(
            lambda: not [n for n in root.children if n.name == "Drukowanie" and n.showing],
            "the dialog to close")
        window.wait_active()
        app.assert_no_event(r"^(printed|pdf|message)")
        self.quit(app)


if __name__ == "__main__":
    desktop.main()
