// maskette-view: looks at a control's stored property set.
//   maskette-view --dump SET          prints the set's entries
//   maskette-view --png OUT.png SET   renders the loaded control, see-through pixels transparent
//   maskette-view --save OUT SET      loads the control and writes its set back
//   maskette-view SET                 shows the control in a window

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "Commands.h"

namespace {

int Usage() {
    std::fputs(
        "usage: maskette-view --dump SET\n"
        "       maskette-view --png OUT.png SET\n"
        "       maskette-view --save OUT SET\n"
        "       maskette-view SET\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool windowed = argc == 2 && argv[1][0] != '-';
    // The commands that write files need no display.
    if (!windowed && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (windowed) {
        return maskette_view::Show(args[1]);
    }
    if (args.size() == 3 && args[1] == QLatin1String("--dump")) {
        return maskette_view::Dump(args[2]);
    }
    if (args.size() == 4 && args[1] == QLatin1String("--png")) {
        return maskette_view::WritePng(args[2], args[3]);
    }
    if (args.size() == 4 && args[1] == QLatin1String("--save")) {
        return maskette_view::Save(args[2], args[3]);
    }
    return Usage();
}
