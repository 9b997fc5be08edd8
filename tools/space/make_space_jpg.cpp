// Writes "space.jpg", the picture the player shows for a new appointment, into the program folder.
// Usage: make_space_jpg <output file>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "qt/artwork/Artwork.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.jpg>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!brindle::art::SpacePicture().save(QString::fromLocal8Bit(argv[1]), "JPG", 92)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
