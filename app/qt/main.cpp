#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "about/AboutForm.h"
#include "events/Events.h"
#include "platform/DataHome.h"
#include "qt/DesktopEntry.h"
#include "qt/ProgramHost.h"
#include "qt/SessionBus.h"
#include "qt/SingleInstance.h"
#include "qt/ToolkitTranslations.h"
#include "qt/WaylandWindow.h"
#include "qt/artwork/DrawnAhead.h"
#include "qt/player/QtMoviePlayer.h"

// The pictures the build drew (app/CMakeLists.txt).
extern "C" const unsigned char brindle_drawn_ahead[];
extern "C" const unsigned char brindle_drawn_ahead_end[];

namespace {

constexpr const char* kUsage =
    "Usage: brindle [OPTION]\n"
    "A desktop calendar that reminds you of your appointments with a video clip and a memo.\n"
    "Started without an option, it shows its calendar window (or brings the running one to\n"
    "the front). It keeps VOD.amc and Details.amc in its program folder, or, where you\n"
    "cannot write that folder (an install for every user), in ~/.local/share/brindle.\n"
    "\n"
    "  --folder DIR        keep the data files in DIR instead (before any other option)\n"
    "  --autostart on|off  start Brindle at login, or stop doing so\n"
    "  --help              show this text and leave\n"
    "  --version           show the version and leave\n";

// While the application object is made: the platform's failure to reach a display is a fatal
// message of the toolkit, which would abort the program. Said plainly instead, and the program
// leaves with status 1.
QtMessageHandler toolkitMessages = nullptr;

void LeaveWithoutDisplay(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (type != QtFatalMsg) {
        if (toolkitMessages)
            toolkitMessages(type, context, message);
        return;
    }
    std::fputs(
        "Brindle: Brindle needs a graphical display and could not open one. Start it in a "
        "desktop session (with DISPLAY or WAYLAND_DISPLAY set).\n",
        stderr);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    // --folder DIR comes first and chooses the data folder; the rest reads as if it were not there.
    std::filesystem::path dataFolder;
    if (argc >= 2 && std::string(argv[1]) == "--folder") {
        if (argc < 3 || *argv[2] == '\0') {
            std::fputs("Brindle: --folder needs a folder\n", stderr);
            return 2;
        }
        dataFolder = std::filesystem::absolute(argv[2]);
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    // Answered before anything needs a display.
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("Brindle %d.%d.%d\n", brindle::kVersionMajor, brindle::kVersionMinor,
                    brindle::kVersionRevision);
        return 0;
    }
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
    if (argc >= 2) {
        // Anything else on the command line is a mistake, said with the usage before any window:
        // an option it does not know, or more after one that stands alone.
        const std::string first = argv[1];
        const bool alone = first == "--help" || first == "--version";
        std::fprintf(stderr, "brindle: %s: %s\n", alone ? "unexpected argument" : "unknown option",
                     argv[alone ? 2 : 1]);
        std::fputs(kUsage, stderr);
        return 2;
    }
    toolkitMessages = qInstallMessageHandler(LeaveWithoutDisplay);
    QApplication app(argc, argv);
    qInstallMessageHandler(toolkitMessages);
    brindle::qt::LoadToolkitTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    // The program ends when its last form is unloaded, not when a window happens to close.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString programFolder = QCoreApplication::applicationDirPath();
    QString folder;
    try {
        folder = QString::fromStdString(
            brindle::DataHomeFor(programFolder.toStdString(), dataFolder).string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        QMessageBox::warning(nullptr, QStringLiteral("Brindle"), QString::fromStdString(e.what()));
        return 1;
    }
    brindle::qt::SingleInstance instance(folder);
    // The token the desktop gave this start to bring a window to the front: the running
    // program's, when there is one, else this program's first window's. Never passed on to the
    // programs this one starts.
    const QString startToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    instance.ActivationToken = [&startToken] {
        return startToken.isEmpty() ? brindle::qt::AskActivationToken() : startToken;
    };
    switch (instance.ClaimFolder()) {
        case brindle::qt::SingleInstance::Claim::Run:
            break;
        case brindle::qt::SingleInstance::Claim::AnotherRuns:
            return 0;
        case brindle::qt::SingleInstance::Claim::Unreachable:
            std::fprintf(stderr, "Brindle: %s\n", qPrintable(instance.Blocker()));
            QMessageBox::warning(nullptr, QStringLiteral("Brindle"), instance.Blocker());
            return 1;
    }
    const std::jthread sessionBus = brindle::qt::OpenSessionBusInBackground();

    brindle::art::UseDrawnAhead(
        brindle_drawn_ahead,
        static_cast<std::size_t>(brindle_drawn_ahead_end - brindle_drawn_ahead));
    brindle::qt::ProgramHost host(programFolder, folder, [](QWidget* window) {
        return std::make_unique<brindle::qt::QtMoviePlayer>(window);
    });
    brindle::qt::KeepActivationToken(startToken);
    instance.OnAnotherStart = [&host](const QString& token) {
        brindle::qt::KeepActivationToken(token);
        host.Dispatch(brindle::ComeToFront);
    };
    if (!host.Start())
        return 1;
    return QApplication::exec();
}
