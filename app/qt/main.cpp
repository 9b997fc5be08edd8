#include <QApplication>
#include <memory>

#include "qt/ProgramHost.h"
#include "qt/player/MediaBackend.h"
#include "qt/player/QtMoviePlayer.h"

int main(int argc, char** argv) {
    brindle::qt::PrepareMediaBackend();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    // The program ends when its last form is unloaded, not when a window happens to close.
    QApplication::setQuitOnLastWindowClosed(false);

    brindle::qt::ProgramHost host(QCoreApplication::applicationDirPath(), [](QWidget* window) {
        return std::make_unique<brindle::qt::QtMoviePlayer>(window);
    });
    if (!host.Start())
        return 1;
    return QApplication::exec();
}
