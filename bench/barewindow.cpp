// The yardsticks for the programs' start-up, built the way the programs are
// and started the same way, with nothing of their own. Shown as they show
// their main window: at their size, asked to take the focus.
//
//   barewindow          an empty top-level window
//   barewindow --text   the same window with one label and one push button:
//                       the least that any program showing text pays (a
//                       font matched and loaded, glyphs drawn, the style's
//                       button painted, accessibility objects for both)
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(458, 402);
    if (withText) {
        auto* label = new QLabel(QStringLiteral("Label"), &window);
        label->move(16, 16);
        auto* button = new QPushButton(QStringLiteral("Button"), &window);
        button->setGeometry(16, 48, 75, 25);
    }
    window.show();
    window.activateWindow();
    return app.exec();
}
