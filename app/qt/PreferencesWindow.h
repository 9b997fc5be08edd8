#pragma once

#include "qt/DialogWindow.h"

namespace brindle {
struct PreferencesForm;
}

namespace brindle::qt {

// The real window of frmPreferences: a modal dialog over the calendar window, its two option
// groups in captioned frames.
class PreferencesWindow : public DialogWindow {
    Q_OBJECT
  public:
    PreferencesWindow(FormHost& host, PreferencesForm& form);
    ~PreferencesWindow() override;

    void Detach() override;

  protected:
    QString Caption() const override;
    void closeEvent(QCloseEvent* event) override;

  private:
    PreferencesForm* prefs_;
};

}  // namespace brindle::qt
