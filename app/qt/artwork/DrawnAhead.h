#pragma once

// Pictures drawn ahead: the build draws every picture of the artwork once (with the fonts of the
// machine it builds on) and builds them into the program as raw pixels. A start then shows its
// first frame without loading a single font or painting a path; pictures the table does not hold
// are drawn as before, when first asked for.

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace brindle::art {

using NamedPictures = std::vector<std::pair<std::string, QImage>>;

// Every picture the calendar windows show, of all three sizes, each under its name in the table.
// Drawn by the artwork code, or taken from the table when one is in use.
NamedPictures AllPictures();

// The table's bytes: a header, one entry per picture, then the pixels, each picture's first
// line on a 64-byte boundary.
QByteArray PackPictures(const NamedPictures& pictures);

// The pictures of a table made by PackPictures. The images use `data` in place (it must outlive
// them and is never written). A table that is cut short, damaged or of another layout gives none.
std::map<std::string, QImage> UnpackPictures(const unsigned char* data, std::size_t size);

// Puts a table in use for the rest of the process (the program does, before its first window).
void UseDrawnAhead(const unsigned char* data, std::size_t size);

// The picture of that name in the table in use; null when there is none.
const QImage* DrawnAhead(const std::string& name);

}  // namespace brindle::art
