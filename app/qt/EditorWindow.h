#pragma once

#include <memory>

#include "qt/DialogWindow.h"

namespace brindle {
struct EditorForm;
}

namespace brindle::qt {

class QtFileDialog;

// The real window of VideoForm, the appointment editor: a dialog over the calendar window (its
// transient parent), modal when the model is shown modally, laid out from the model. Headings,
// bodies and captions are shown as plain text, never as markup. It opens with the focus in the
// heading (the body in the main video layout), and Tab follows the form: the texts, the times,
// the check boxes and recurrence, the video controls, then Save, the deletes and Close.
class EditorWindow : public DialogWindow {
    Q_OBJECT
  public:
    EditorWindow(FormHost& host, EditorForm& form);
    ~EditorWindow() override;

    void Detach() override;

  protected:
    QString Caption() const override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BindFrames();
    void BindAppointment();
    void BindVideoControls();
    void BindButtons();
    void OrderTabs();

    EditorForm* editor_;
    std::unique_ptr<QtFileDialog> dialog_;
};

}  // namespace brindle::qt
