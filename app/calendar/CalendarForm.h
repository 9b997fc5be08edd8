#pragma once

#include <array>
#include <memory>

#include "calendar/CalendarDesign.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/MoviePlayer.h"
#include "playback/PlayerWindow.h"

namespace brindle {

// LargeForm, MediumForm and SmallForm: one model, three designs. The same controls under the same
// names on every size, so one implementation of every operation serves all three.
struct CalendarForm : Form {
    explicit CalendarForm(const CalendarDesign& design);

    const CalendarDesign& Design;

    std::array<Control, 31> DaySelect;         // day cells, index = day - 1
    std::array<Control, 31> Underscore;        // day markers, index = day - 1
    PictureControl ImgLeftLetters;             // picture k of ImgLeftDaysLst
    PictureControl ImgBottomLetters;           // picture k of ImgBotDaysLst
    PictureControl ImgRightLetters;            // picture k of ImgRightDaysLst
    PictureControl ImgMonth;                   // picture k of ImgMonthLst
    Control ImgMonthSelect;                    // month stepping area
    Control ImgSelectYear;                     // year stepping area
    std::array<PictureControl, 4> ImgYearPos;  // digits, picture k of ImgYearLst
    Control ImgCover1, ImgCover2, ImgCover3;   // hide days 31, 30-31, 29-31
    Control ImgDayIndicator;                   // today's cell
    Control TransPictureCtl1;                  // opens the preferences
    Control Image1, Image2;                    // decorations

    TrayIconControl cSysTray1;
    ShapingControl Formette1;
    TimerControl Timer1;
    // The window's player; set by the platform when the window is realised.
    brindle::MoviePlayer* MoviePlayer = nullptr;
};

// The calendar window as its player sees it: the window, Formette1 and the design's player place.
PlayerWindow PlayerWindowOf(CalendarForm& window);

}  // namespace brindle
