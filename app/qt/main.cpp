#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "events/Events.h"
#include "qt/DesktopEntry.h"
#include "qt/ProgramHost.h"
#include "qt/SingleInstance.h"
#include "qt/player/MediaBackend.h"
#include "qt/player/QtMoviePlayer.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--autostart") {
        std::string out, err;
        const int status = brindle::qt::RunAutostartCommand(
            argc >= 3 ? argv[2] : "", std::filesystem::read_symlink("/proc/self/exe"), out, err);
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        return status;
    }
    if (argc == 3 && std::string(argv[1]) == "--desktop-entry") {
        // The installer's: the desktop entry for a launcher at argv[2].
        std::fputs(brindle::qt::DesktopEntryText(argv[2]).c_str(), stdout);
        return 0;
    }
    brindle::qt::PrepareMediaBackend();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    // The program ends when its last form is unloaded, not when a window happens to close.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString folder = QCoreApplication::applicationDirPath();
    brindle::qt::SingleInstance instance(folder);
    if (instance.ClaimFolder() == brindle::qt::SingleInstance::Claim::AnotherRuns)
        return 0;

    brindle::qt::ProgramHost host(folder, [](QWidget* window) {
        return std::make_unique<brindle::qt::QtMoviePlayer>(window);
    });
    instance.OnAnotherStart = [&host] { host.Dispatch(brindle::ComeToFront); };
    if (!host.Start())
        return 1;
    return QApplication::exec();
}
