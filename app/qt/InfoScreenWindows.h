#pragma once

#include <QImage>
#include <QString>
#include <string>

#include "qt/Bindings.h"
#include "qt/FormWindow.h"

class QPlainTextEdit;

namespace brindle {
struct ToDoForm;
struct EventDisplayForm;
struct ShapingControl;
}  // namespace brindle

namespace brindle::qt {

// A read-only text box for long texts: the model's text is handed to the widget only when it
// changed, with its CR LF line ends as the widget's own.
class DisplayTextBinding : public PlacedBinding {
  public:
    DisplayTextBinding(FormWindow& window, QPlainTextEdit* edit, const TextBoxControl& control);
    void Refresh() override;

  private:
    QPlainTextEdit* edit_;
    const TextBoxControl& text_;
    std::string shown_;
    bool first_ = true;
};

// frmToDo and frmEventDisplay: a borderless panel cut to its rounded outline, its caption at
// the top and the text box filling the rest. Shown beside the calendar window without taking
// the keyboard focus from it.
class InfoScreenWindow : public FormWindow {
    Q_OBJECT
  public:
    InfoScreenWindow(FormHost& host, Form& form, const ShapingControl& shaping,
                     const std::string& caption, const QString& title);

  protected:
    QPlainTextEdit* BindText(const QString& name, const TextBoxControl& box, bool wrap);
    void RefreshWindow() override;
    void paintEvent(QPaintEvent* event) override;

  private:
    const ShapingControl& shaping_;
    QString title_;
    QImage picture_;
};

class ToDoWindow : public InfoScreenWindow {
    Q_OBJECT
  public:
    ToDoWindow(FormHost& host, ToDoForm& form);
};

class EventDisplayWindow : public InfoScreenWindow {
    Q_OBJECT
  public:
    EventDisplayWindow(FormHost& host, EventDisplayForm& form);
};

}  // namespace brindle::qt
