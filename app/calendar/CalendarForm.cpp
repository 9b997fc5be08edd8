/*
 * Builds a calendar window from a design. The window size and every control's place come from the
 * design. The day markers and month-end covers start hidden, and the select cursor goes on the
 * year, month and preferences areas.
 */
#include "calendar/CalendarForm.h"

namespace brindle {

// Design is held as a reference, so the design passed in must outlive the form; the designs from
// DesignFor are statics and do.
CalendarForm::CalendarForm(const CalendarDesign& design) : Form(design.FormName), Design(design) {
    Width = design.Window.Width;
    Height = design.Window.Height;
    for (int i = 0; i < 31; ++i) {
        DaySelect[i].Place(design.DaySelect[i]);
        Underscore[i].Place(design.Underscore[i]);
        Underscore[i].Visible = false;
    }
    ImgLeftLetters.Place(design.ImgLeftLetters);
    ImgBottomLetters.Place(design.ImgBottomLetters);
    ImgRightLetters.Place(design.ImgRightLetters);
    ImgMonth.Place(design.ImgMonth);
    ImgMonthSelect.Place(design.ImgMonthSelect);
    ImgMonthSelect.MousePointer = Cursor::Select;
    ImgSelectYear.Place(design.ImgSelectYear);
    ImgSelectYear.MousePointer = Cursor::Select;
    for (int i = 0; i < 4; ++i) {
        ImgYearPos[i].Place(design.ImgYearPos[i]);
        ImgYearPos[i].MousePointer = Cursor::Select;
    }
    ImgCover1.Place(design.ImgCover[0]);
    ImgCover2.Place(design.ImgCover[1]);
    ImgCover3.Place(design.ImgCover[2]);
    ImgCover1.Visible = ImgCover2.Visible = ImgCover3.Visible = false;
    ImgDayIndicator.Place(design.ImgDayIndicator);
    TransPictureCtl1.Place(design.TransPictureCtl1);
    TransPictureCtl1.MousePointer = Cursor::Select;
    Image1.Place(design.Image1);
    Image2.Place(design.Image2);
    cSysTray1.TrayTip = "Brindle v1";
    Formette1.MaskColor = 0xFFFFFF;
}

PlayerWindow PlayerWindowOf(CalendarForm& window) {
    // The player place comes from the design, so each window size has its own.
    return {window, window.Formette1, window.Design.Player};
}

}  // namespace brindle
