<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Qt's own texts that its Polish catalogue (qtbase_pl of Qt 6.4) leaves
     in English, in the help (learnflag with help-all) and the dialogs the programs show. Loaded after
     Qt's catalogue, so that these take its place where both have a text. -->
<TS version="2.1" language="pl_PL" sourcelanguage="en">
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Wyświetla pomoc dotyczącą opcji wiersza poleceń.</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>Wyświetla pomoc, łącznie z opcjami biblioteki Qt.</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QPA plugin. See QGuiApplication documentation for available options for each plugin.</source>
        <translation>Wtyczka QPA. Opcje każdej wtyczki opisuje dokumentacja QGuiApplication.</translation>
    </message>
    <message>
        <source>Path to the platform plugins.</source>
        <translation>Ścieżka do wtyczek platformy.</translation>
    </message>
    <message>
        <source>Platform theme.</source>
        <translation>Motyw platformy.</translation>
    </message>
    <message>
        <source>Additional plugins to load, can be specified multiple times.</source>
        <translation>Dodatkowe wtyczki do wczytania; opcję można podać wiele razy.</translation>
    </message>
    <message>
        <source>Window geometry for the main window, using the X11-syntax, like 100x100+50+50.</source>
        <translation>Położenie i rozmiar głównego okna w zapisie X11, np. 100x100+50+50.</translation>
    </message>
    <message>
        <source>Default window icon.</source>
        <translation>Domyślna ikona okien.</translation>
    </message>
    <message>
        <source>Title of the first window.</source>
        <translation>Tytuł pierwszego okna.</translation>
    </message>
    <message>
        <source>Sets the application&apos;s layout direction to Qt::RightToLeft (debugging helper).</source>
        <translation>Ustawia kierunek układu programu na Qt::RightToLeft (do debugowania).</translation>
    </message>
    <message>
        <source>Restores the application from an earlier session.</source>
        <translation>Przywraca program z wcześniejszej sesji.</translation>
    </message>
</context>
<context>
    <name>QPrintSettingsOutput</name>
    <message>
        <source>Pages</source>
        <translation>Strony</translation>
    </message>
    <message>
        <source>Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.</source>
        <translation>Podaj strony lub zakresy stron oddzielone przecinkami. Zakres to dwie liczby połączone łącznikiem, np. 3,5-7,9 drukuje strony 3, 5, 6, 7 i 9.</translation>
    </message>
    <message>
        <source>Double Sided Printing</source>
        <translation>Druk dwustronny</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Wyłączony</translation>
    </message>
    <message>
        <source>Long side binding</source>
        <translation>Obracanie wzdłuż dłuższej krawędzi</translation>
    </message>
    <message>
        <source>Short side binding</source>
        <translation>Obracanie wzdłuż krótszej krawędzi</translation>
    </message>
</context>
</TS>
