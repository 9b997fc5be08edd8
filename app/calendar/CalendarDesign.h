#pragma once

#include <array>
#include <string>

#include "platform/Controls.h"

namespace brindle {

struct Size {
    int Width = 0;
    int Height = 0;
};

// The design of one calendar window size: its background size, where every control sits, and
// the picture sizes of its picture lists. Pixels of the window's client area.
struct CalendarDesign {
    char SizeLetter = 'L';
    std::string FormName;
    Size Window;

    std::array<Rect, 31> DaySelect;   // day cells, index = day - 1
    std::array<Rect, 31> Underscore;  // day markers, as designed
    double UnderscorePoints = 36;     // font size of the "~" markers

    Rect ImgLeftLetters;
    Rect ImgBottomLetters;
    Rect ImgRightLetters;
    Rect ImgMonth;
    Rect ImgMonthSelect;
    Rect ImgSelectYear;
    std::array<Rect, 4> ImgYearPos;
    std::array<Rect, 3> ImgCover;  // ImgCover1..3
    Rect ImgDayIndicator;          // placed on today's cell at run time
    Rect TransPictureCtl1;         // the preferences picture
    Rect Image1;                   // decoration, top right
    Rect Image2;                   // decoration, bottom right
    Rect Player;                   // the player's home placement

    // Picture sizes of the lists.
    Size LeftDays;   // ImgLeftDaysLst, 7 pictures
    Size BotDays;    // ImgBotDaysLst, 7 pictures
    Size RightDays;  // ImgRightDaysLst, 7 pictures
    Size Month;      // ImgMonthLst, 12 pictures
    Size Digit;      // ImgYearLst, 10 pictures
};

// The design of the window for size letter 'L', 'M' or 'S'.
const CalendarDesign& DesignFor(char sizeLetter);

// Which third of the U a day's number sits in.
enum class DayColumn { Left, Bottom, Right };
constexpr DayColumn ColumnOfDay(int day) {
    return day <= 9 ? DayColumn::Left : (day <= 22 ? DayColumn::Bottom : DayColumn::Right);
}

}  // namespace brindle
