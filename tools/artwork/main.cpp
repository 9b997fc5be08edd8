// Draws every picture of the calendar windows once and writes them as one table of raw pixels
// (qt/artwork/DrawnAhead.h), which the build puts into the program.
// Usage: brindle-draw-ahead <output file>

#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

#include "qt/artwork/Artwork.h"
#include "qt/artwork/DrawnAhead.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QByteArray table =
        brindle::art::PackPictures(brindle::art::AllPictures(), brindle::art::AllOutlines());
    // Written beside the target and renamed over it, so that a build never sees half a table.
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(table) != table.size() || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
