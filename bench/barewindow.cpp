// The yardstick for the programs' start-up: an empty top-level window,
// built the way the programs are and started the same way, with nothing of
// their own. Shown as they show their main window: at their size, asked to
// take the focus.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(458, 402);
    window.show();
    window.activateWindow();
    return app.exec();
}
