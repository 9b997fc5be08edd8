/*
 * Builds the three calendar window designs. The large design is laid out by hand in pixels,
 * including thirds of a pixel. The medium and small designs copy it: every position is scaled by
 * the ratio of window sizes, picture-list places are recentred on their own picture sizes, and a
 * few controls are set by hand. DesignFor builds each design once, on first use, and hands out
 * references to it.
 */
#include "calendar/CalendarDesign.h"

#include <cmath>

namespace brindle {
namespace {

constexpr double kThird = 1.0 / 3.0;

// Days run round a U: 1 to 9 down the left, 10 to 22 along the bottom, and 23 to 31 up the right.
// Each day's marker sits just left of its cell and lower down.
CalendarDesign MakeLarge() {
    CalendarDesign d;
    d.SizeLetter = 'L';
    d.FormName = "LargeForm";
    d.Window = {730, 600};
    for (int i = 0; i < 31; ++i) {
        const int day = i + 1;
        Rect cell;
        Rect mark;
        switch (ColumnOfDay(day)) {
            case DayColumn::Left:
                // The left column steps down 47 1/3 pixels a day: day 1 has its top at 87 1/3 and
                // day 2 at 134 2/3.
                cell = {5 + kThird, 87 + kThird + 47 * i + i * kThird, 33, 41};
                mark = {cell.Left - (2 + 2 * kThird), cell.Top + 15 + 2 * kThird, 40, 41};
                break;
            case DayColumn::Bottom:
                // i - 9 counts from 0 at day 10, so day 10 sits at left 90 2/3 and each later day
                // sits 42 1/3 pixels further right.
                cell = {90 + 2 * kThird + (42 + kThird) * (i - 9), 548, 38 + 2 * kThird,
                        38 + 2 * kThird};
                mark = {cell.Left - 2 * kThird, cell.Top + 12, 40, 41};
                break;
            case DayColumn::Right: {
                static constexpr double kTops[9] = {471 + kThird, 424, 376, 328, 280,
                                                    232,          184, 136, 88};
                // kTops runs from day 23 at the bottom (471 1/3) to day 31 at the top (88), so the
                // right column reads upward.
                cell = {685 + kThird, kTops[i - 22], 33, 41};
                mark = {cell.Left - (2 + 2 * kThird), cell.Top + 15 + 2 * kThird, 40, 41};
                break;
            }
        }
        d.DaySelect[i] = cell;
        d.Underscore[i] = mark;
    }
    d.UnderscorePoints = 36;
    d.LeftDays = {47, 478};
    d.BotDays = {555, 37};
    d.RightDays = {40, 431};
    d.Month = {294, 62};
    d.Digit = {42, 45};
    d.ImgLeftLetters = {42 + 2 * kThird, 72 + 2 * kThird, 47, 478};
    d.ImgBottomLetters = {90 + 2 * kThird, 506 + 2 * kThird, 555, 37};
    d.ImgRightLetters = {641 + kThird, 80, 40, 431};
    d.ImgMonth = {200, 3, 294, 62};
    d.ImgMonthSelect = {232, 0, 241, 73};
    d.ImgSelectYear = {592, 0, 105, 57};
    d.ImgYearPos = {Rect{592, 12, 41, 49}, Rect{615, 12, 41, 49}, Rect{639, 12, 41, 49},
                    Rect{662, 12, 41, 49}};
    d.ImgCover = {Rect{634.5, 53 + kThird, 94, 78}, Rect{634 + 2 * kThird, 56, 94, 124},
                  Rect{637, 57 + kThird, 91, 170}};
    // The indicator starts on day 1's cell; only its size is fixed here.
    d.ImgDayIndicator = {d.DaySelect[0].Left, d.DaySelect[0].Top, 38, 40};
    d.TransPictureCtl1 = {40, 24, 138, 29};
    d.Image1 = {700, 6, 24, 40};
    d.Image2 = {652, 524, 70, 66};
    d.Player = {106, 110 + 2 * kThird, 516, 377};
    return d;
}

Rect Scale(const Rect& r, double sx, double sy) {
    return {r.Left * sx, r.Top * sy, r.Width * sx, r.Height * sy};
}

// The medium and small windows follow the large arrangement at their own scale; their picture
// lists and the player placement have sizes of their own.
CalendarDesign MakeScaled(const CalendarDesign& large, char letter, std::string name, Size window,
                          double points, Size left, Size bot, Size right, Size month, Size digit) {
    // Starting from a copy keeps every field not set below at its large value, including
    // ImgDayIndicator, TransPictureCtl1 and Player. The callers in DesignFor replace those.
    CalendarDesign d = large;
    d.SizeLetter = letter;
    d.FormName = std::move(name);
    d.Window = window;
    // Each axis has its own factor: for the medium window, 467/730 is about 0.640 and 384/600 is
    // 0.64.
    const double sx = double(window.Width) / large.Window.Width;
    const double sy = double(window.Height) / large.Window.Height;
    for (int i = 0; i < 31; ++i) {
        d.DaySelect[i] = Scale(large.DaySelect[i], sx, sy);
        d.Underscore[i] = Scale(large.Underscore[i], sx, sy);
    }
    d.UnderscorePoints = points;
    d.LeftDays = left;
    d.BotDays = bot;
    d.RightDays = right;
    d.Month = month;
    d.Digit = digit;
    auto placeList = [&](const Rect& r, Size s) {
        Rect out = Scale(r, sx, sy);
        // Centre the list's own picture size on the scaled place.
        out.Left += (out.Width - s.Width) / 2;
        out.Top += (out.Height - s.Height) / 2;
        out.Width = s.Width;
        out.Height = s.Height;
        return out;
    };
    d.ImgLeftLetters = placeList(large.ImgLeftLetters, left);
    d.ImgBottomLetters = placeList(large.ImgBottomLetters, bot);
    d.ImgRightLetters = placeList(large.ImgRightLetters, right);
    d.ImgMonth = placeList(large.ImgMonth, month);
    d.ImgMonthSelect = Scale(large.ImgMonthSelect, sx, sy);
    d.ImgSelectYear = Scale(large.ImgSelectYear, sx, sy);
    for (int i = 0; i < 4; ++i) {
        Rect r = Scale(large.ImgYearPos[i], sx, sy);
        // Year digits keep their scaled top-left corner but take the digit picture size, without
        // centring.
        r.Width = digit.Width;
        r.Height = digit.Height;
        d.ImgYearPos[i] = r;
    }
    for (int i = 0; i < 3; ++i)
        d.ImgCover[i] = Scale(large.ImgCover[i], sx, sy);
    d.Image1 = Scale(large.Image1, sx, sy);
    d.Image2 = Scale(large.Image2, sx, sy);
    return d;
}

}  // namespace

const CalendarDesign& DesignFor(char sizeLetter) {
    // These are function-local statics, so each design is built once, on the first call, and lasts
    // for the program. large is initialised first, so the medium and small initialisers can read
    // it.
    static const CalendarDesign large = MakeLarge();
    static const CalendarDesign medium = [] {
        CalendarDesign d = MakeScaled(large, 'M', "MediumForm", {467, 384}, 26.25, {21, 280},
                                      {355, 24}, {26, 276}, {188, 40}, {27, 29});
        d.ImgDayIndicator = {d.DaySelect[0].Left, d.DaySelect[0].Top, 24, 26};
        d.TransPictureCtl1 = {26, 15, 90, 19};
        d.Player = {68 + 2 * kThird, 72 + kThird, 330, 239};
        return d;
    }();
    static const CalendarDesign small = [] {
        CalendarDesign d = MakeScaled(large, 'S', "SmallForm", {350, 288}, 18, {17, 214}, {266, 18},
                                      {19, 207}, {141, 30}, {20, 22});
        d.ImgDayIndicator = {d.DaySelect[0].Left, d.DaySelect[0].Top, 20, 19};
        d.TransPictureCtl1 = {19, 12, 69, 15};
        d.Player = {52 + 2 * kThird, 54 + kThird, 245, 178};
        // The small window's markers are laid out when it loads; their size fits its cells.
        for (auto& u : d.Underscore) {
            u.Width = 38;
            u.Height = 24;
        }
        return d;
    }();
    switch (sizeLetter) {
        case 'M':
            return medium;
        case 'S':
            return small;
        // Any letter other than 'M' or 'S' gets the large design.
        default:
            return large;
    }
}

}  // namespace brindle
