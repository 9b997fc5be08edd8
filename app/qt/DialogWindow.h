#pragma once

#include <QString>

#include "qt/FormWindow.h"

namespace brindle::qt {

// A dialog of the program: titled with its caption, modal when its model is shown modally and,
// when it belongs to the calendar window, kept over it.
class DialogWindow : public FormWindow {
    Q_OBJECT
  public:
    DialogWindow(FormHost& host, Form& form, bool ownedByCalendarWindow);

  protected:
    void RefreshWindow() override;
    // Shown, it takes the keyboard, so that Return and Escape reach it.
    void showEvent(QShowEvent* event) override;
    // The window's title.
    virtual QString Caption() const = 0;

  private:
    bool owned_;
};

}  // namespace brindle::qt
