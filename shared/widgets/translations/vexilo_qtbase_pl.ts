<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Qt's own texts that its Polish catalogue (qtbase_pl of Qt 6.4) leaves
     in English, in the help (learnflag with help-all) and in the dialogs the
     programs show: the print dialog and its printer's properties. The names
     of paper sizes (A4, Letter, Legal, JIS B5, ...) are used as they are in
     Polish too; those made of words (envelopes, postcards) are translated.
     Loaded after Qt's catalogue, so that these are asked first. -->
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
<context>
    <name>QPageSize</name>
    <message>
        <source>Envelope C5</source>
        <translation>Koperta C5</translation>
    </message>
    <message>
        <source>Envelope US 10</source>
        <translation>Koperta US 10</translation>
    </message>
    <message>
        <source>Envelope DL</source>
        <translation>Koperta DL</translation>
    </message>
    <message>
        <source>Envelope B4</source>
        <translation>Koperta B4</translation>
    </message>
    <message>
        <source>Envelope B5</source>
        <translation>Koperta B5</translation>
    </message>
    <message>
        <source>Envelope B6</source>
        <translation>Koperta B6</translation>
    </message>
    <message>
        <source>Envelope C0</source>
        <translation>Koperta C0</translation>
    </message>
    <message>
        <source>Envelope C1</source>
        <translation>Koperta C1</translation>
    </message>
    <message>
        <source>Envelope C2</source>
        <translation>Koperta C2</translation>
    </message>
    <message>
        <source>Envelope C3</source>
        <translation>Koperta C3</translation>
    </message>
    <message>
        <source>Envelope C4</source>
        <translation>Koperta C4</translation>
    </message>
    <message>
        <source>Envelope C6</source>
        <translation>Koperta C6</translation>
    </message>
    <message>
        <source>Envelope C65</source>
        <translation>Koperta C65</translation>
    </message>
    <message>
        <source>Envelope C7</source>
        <translation>Koperta C7</translation>
    </message>
    <message>
        <source>Envelope US 9</source>
        <translation>Koperta US 9</translation>
    </message>
    <message>
        <source>Envelope US 11</source>
        <translation>Koperta US 11</translation>
    </message>
    <message>
        <source>Envelope US 12</source>
        <translation>Koperta US 12</translation>
    </message>
    <message>
        <source>Envelope US 14</source>
        <translation>Koperta US 14</translation>
    </message>
    <message>
        <source>Envelope Chou 3</source>
        <translation>Koperta Chou 3</translation>
    </message>
    <message>
        <source>Envelope Chou 4</source>
        <translation>Koperta Chou 4</translation>
    </message>
    <message>
        <source>Envelope Kaku 2</source>
        <translation>Koperta Kaku 2</translation>
    </message>
    <message>
        <source>Envelope Kaku 3</source>
        <translation>Koperta Kaku 3</translation>
    </message>
    <message>
        <source>Envelope PRC 1</source>
        <translation>Koperta PRC 1</translation>
    </message>
    <message>
        <source>Envelope PRC 2</source>
        <translation>Koperta PRC 2</translation>
    </message>
    <message>
        <source>Envelope PRC 3</source>
        <translation>Koperta PRC 3</translation>
    </message>
    <message>
        <source>Envelope PRC 4</source>
        <translation>Koperta PRC 4</translation>
    </message>
    <message>
        <source>Envelope PRC 5</source>
        <translation>Koperta PRC 5</translation>
    </message>
    <message>
        <source>Envelope PRC 6</source>
        <translation>Koperta PRC 6</translation>
    </message>
    <message>
        <source>Envelope PRC 7</source>
        <translation>Koperta PRC 7</translation>
    </message>
    <message>
        <source>Envelope PRC 8</source>
        <translation>Koperta PRC 8</translation>
    </message>
    <message>
        <source>Envelope PRC 9</source>
        <translation>Koperta PRC 9</translation>
    </message>
    <message>
        <source>Envelope PRC 10</source>
        <translation>Koperta PRC 10</translation>
    </message>
    <message>
        <source>Envelope Monarch</source>
        <translation>Koperta Monarch</translation>
    </message>
    <message>
        <source>Envelope Personal</source>
        <translation>Koperta Personal</translation>
    </message>
    <message>
        <source>Envelope Invite</source>
        <translation>Koperta Invite</translation>
    </message>
    <message>
        <source>Envelope Italian</source>
        <translation>Koperta włoska</translation>
    </message>
    <message>
        <source>Postcard</source>
        <translation>Pocztówka</translation>
    </message>
    <message>
        <source>Double Postcard</source>
        <translation>Podwójna pocztówka</translation>
    </message>
    <message>
        <source>Fan-fold US (14.875 x 11 in)</source>
        <translation>Składanka amerykańska (14.875 x 11 in)</translation>
    </message>
    <message>
        <source>Fan-fold German (8.5 x 12 in)</source>
        <translation>Składanka niemiecka (8.5 x 12 in)</translation>
    </message>
    <message>
        <source>Fan-fold German Legal (8.5 x 13 in)</source>
        <translation>Składanka niemiecka Legal (8.5 x 13 in)</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesWidget</name>
    <message>
        <source>Advanced</source>
        <translation>Zaawansowane</translation>
    </message>
    <message>
        <source>There are conflicts in some options. Please fix them.</source>
        <translation>Niektóre opcje są ze sobą sprzeczne. Popraw je.</translation>
    </message>
</context>
</TS>
