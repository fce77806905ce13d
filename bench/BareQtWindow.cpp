// bare_qt_window: an empty QMainWindow, built with the same compiler, flags
// and Qt as the program, so demo_startup.sh can tell the program's own start
// from what any Qt window costs on the machine.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Qt Window"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
