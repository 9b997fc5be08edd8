#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <string>

#include "qt/artwork/DrawnAhead.h"
#include "qt/artwork/MaskColors.h"

namespace brindle::art {

// All of Brindle's pictures are drawn here from code, for each window size ('L', 'M', 'S'),
// at the sizes of that size's design (calendar/CalendarDesign.h). Pictures are made once and
// cached; every call after the first is cheap. A picture found in the table of pictures drawn
// ahead (DrawnAhead.h) is taken from there instead of being drawn.

// The picture lists of a calendar window.
enum class PictureList { LeftDays, BotDays, RightDays, Month, Year };

// The window's background: the frame with the day numbers 1-31 printed in the U around the
// central panel. Pure white (#FFFFFF) marks what is cut out of the window's outline.
const QImage& Background(char size);

// Picture k (1-based) of a list: weekday strips for k = 1..7 (the 1st on Monday..Sunday), month
// names for k = 1..12, digits for k = 1..9 and 10 for the digit 0. Year digits are drawn on the
// see-through colour of the year pictures (kYearMaskColor).
const QImage& ListPicture(char size, PictureList list, int k);

// ImgCover1..3 (n = 1..3): blank frame that hides day 31, days 30-31, days 29-31.
const QImage& Cover(char size, int n);

// Image1 (n = 1, top right) and Image2 (n = 2, bottom right): small decorations.
const QImage& Decoration(char size, int n);

// The day indicator's picture, 38 x 40 on kIndicatorMaskColor (all sizes; the smaller windows
// stretch it).
const QImage& DayIndicator();

// The preferences picture TransPictureCtl1: 138 x 29 (L), 90 x 19 (M), 69 x 15 (S), on
// kPreferencesMaskColor.
const QImage& PreferencesPicture(char size);

// A day marker, the red "~" of a day with appointments, at the size of the window's markers
// (the same for every day of a size).
const QImage& MarkerPicture(char size);

// The custom cursor of the month and year selectors and the day cells (32 x 32, hot spot at
// its tip).
QPixmap SelectCursorPixmap();
QPoint SelectCursorHotSpot();
const QImage& SelectCursorImage();

// The tray and window icon, made of one picture for each of these sides.
QIcon AppIcon();
inline constexpr int kIconSides[] = {16, 22, 24, 32, 48, 64, 128, 256};
const QImage& IconImage(int side);

// A picture's name in the table of pictures drawn ahead: "L.Background", "M.Month.3", "Icon16".
std::string PictureName(char size, const char* kind, int k = 0);
const char* ListName(PictureList list);

// Every picture the calendar windows show, of all three sizes, each under its name in the table
// of pictures drawn ahead. Drawn by the artwork code, or taken from the table when one is in use.
NamedPictures AllPictures();

// The outlines a start needs: each size's background cut at the window mask colour.
DrawnOutlines AllOutlines();

// "space.jpg": the picture shown in the player for a new appointment (516 x 377).
QImage SpacePicture();

// The pixels of `picture` whose colour is not `cut` (0xRRGGBB), as a region of bands of equal
// rows, the way the X server keeps a window's shape.
QRegion OutlineOf(const QImage& picture, QRgb cut);

}  // namespace brindle::art
