#pragma once

// Pictures drawn ahead: the build draws every picture of the artwork once (with the fonts of the
// machine it builds on) and builds them into the program as raw pixels. A start then shows its
// first frame without loading a single font or painting a path; pictures the table does not hold
// are drawn as before, when first asked for.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace brindle::art {

using NamedPictures = std::vector<std::pair<std::string, QImage>>;

// A window outline worked out at build time: the picture of that name cut at that colour, as
// OutlineOf gives it, in rectangles.
struct DrawnOutline {
    std::string picture;
    QRgb cut = 0;
    std::vector<QRect> rects;
};
using DrawnOutlines = std::vector<DrawnOutline>;

// The table's bytes: a header, one entry per picture and outline, then the pixels and
// rectangles, each picture's first line on a 64-byte boundary.
QByteArray PackPictures(const NamedPictures& pictures, const DrawnOutlines& outlines = {});

// The pictures of a table made by PackPictures. The images use `data` in place (it must outlive
// them and is never written). A table that is cut short, damaged or of another layout gives none.
std::map<std::string, QImage> UnpackPictures(const unsigned char* data, std::size_t size);
// The outlines of such a table; none from a damaged one.
DrawnOutlines UnpackOutlines(const unsigned char* data, std::size_t size);

// Puts a table in use for the rest of the process (the program does, before its first window).
void UseDrawnAhead(const unsigned char* data, std::size_t size);

// The picture of that name in the table in use; null when there is none.
const QImage* DrawnAhead(const std::string& name);

// The outline of `picture` cut at `cut`, when the picture is one of the table in use (or a copy
// of one: they share their pixels) and the table holds that outline; null otherwise.
const QRegion* DrawnAheadOutline(const QImage& picture, QRgb cut);

}  // namespace brindle::art
