// The reference: a bare Qt 6 widget program that maps one 730x600 frameless window (the size of
// the large calendar window) and runs the event loop, nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setFixedSize(730, 600);
    window.move(0, 0);
    window.show();
    return QApplication::exec();
}
