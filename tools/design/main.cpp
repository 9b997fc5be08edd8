// brindle-design-data OUT_DIR: writes the stored property sets of the calendar windows'
// Maskette instances (OUT_DIR/<Form>.<Instance>.ctl).

#include <QApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

#include "DesignData.h"

// Exactly one argument, the output folder, is accepted. Any other count exits with status 2, while
// folder and write failures exit with 1.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: brindle-design-data OUT_DIR\n", stderr);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the folder and any missing parents, and it also succeeds when the folder
    // already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "brindle-design-data: cannot make the folder %s\n", argv[1]);
        return 1;
    }
    try {
        for (const auto& design : brindle::design::ShippedInstances()) {
            const QByteArray bytes = brindle::design::StoredSet(design);
            // QSaveFile writes to a temporary file and replaces the target only on commit, so a
            // failed write leaves an earlier file of that name untouched.
            QSaveFile file(dir.filePath(design.FileName()));
            // A short write also counts as failure; returning without commit discards the
            // temporary file.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
                !file.commit()) {
                std::fprintf(stderr, "brindle-design-data: cannot write %s: %s\n",
                             qPrintable(file.fileName()), qPrintable(file.errorString()));
                return 1;
            }
        }
    } catch (const masklib::Error& e) {
        // A library error on any instance stops the run, and files already committed for earlier
        // instances stay in place.
        std::fprintf(stderr, "brindle-design-data: %s\n", e.what());
        return 1;
    }
    return 0;
}
