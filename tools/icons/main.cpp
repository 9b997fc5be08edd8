// Writes the program's icon at the usual sizes into a hicolor theme folder:
// <out>/<N>x<N>/apps/brindle.png.
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

#include "qt/artwork/Artwork.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: brindle-icons OUTDIR\n");
        return 2;
    }
    const QIcon icon = brindle::art::AppIcon();
    // These are the common hicolor sizes, and each gets its own folder; for example, 48 gives
    // OUTDIR/48x48/apps/brindle.png.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("/brindle.png");
        // If mkpath failed above, it shows up here as a failed save, which ends the run with
        // status 1.
        if (!icon.pixmap(size, size).toImage().save(file)) {
            std::fprintf(stderr, "brindle-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
