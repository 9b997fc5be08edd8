#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "platform/Controls.h"
#include "qt/FormHost.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace masklib {
class Maskette;
}

namespace brindle {
class MoviePlayer;
}

namespace brindle::qt {

class ClickArea;
class FormWindow;
class PictureView;

// A mouse handler: button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x, y in
// pixels of the control.
using MouseHandler = std::function<void(Program&, int button, int shift, int x, int y)>;
// The picture `k` (1-based) of a control's picture list.
using PictureSource = std::function<QImage(int k)>;

// One control of a form window: its model, its widget and what the user's actions on it run.
// Made by FormWindow::Bind. A binding connects its widget's signals in its constructor and
// writes the model from them only through the window's Run, as one event of the program.
class Binding {
  public:
    explicit Binding(QObject* widget) : object_(widget) {}
    virtual ~Binding() = default;
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    // The object whose signals are blocked while it is refreshed, named after the control; null
    // once it is gone (the player's video area goes with the player, before the window).
    QObject* Widget() const { return object_; }
    // Model -> widget, writing only what differs from what the widget shows.
    virtual void Refresh() = 0;
    // Refreshes, with the widget's signals blocked, when the model may differ from the widget:
    // the model changed since the last refresh, or the user acted on the widget since, or the
    // model is one whose changes cannot be told.
    void Update();
    // Tells changes of `model` from a copy of it, taken at each update. Only for a model whose
    // own equality compares all of it.
    template <class M>
    void Watch(const M& model) {
        changed_ = [&model, shown = std::optional<M>()]() mutable {
            if (shown && *shown == model)
                return false;
            shown = model;
            return true;
        };
    }

  protected:
    // The user acted on the widget: it may show what the model does not (yet); the next update
    // compares the two again.
    void Unsettle() { settled_ = false; }

  private:
    QPointer<QObject> object_;
    std::function<bool()> changed_;
    bool settled_ = false;
};

// A widget placed on the window: position, size, visibility, enabled state and cursor.
class PlacedBinding : public Binding {
  public:
    PlacedBinding(FormWindow& window, QWidget* widget, const Control& control);
    void Refresh() override;

  protected:
    QWidget* widget_;
    const Control& control_;
};

// A picture of a picture list, chosen by the control's picture number (0: keep the design's).
class PictureBinding : public PlacedBinding {
  public:
    PictureBinding(FormWindow& window, PictureView* view, const PictureControl& control,
                   PictureSource pictureOf);
    void Refresh() override;

  private:
    PictureView* view_;
    const PictureControl& picture_;
    PictureSource pictureOf_;
};

// An invisible area that reports presses and double-clicks (a disabled one reports nothing).
class ClickAreaBinding : public PlacedBinding {
  public:
    ClickAreaBinding(FormWindow& window, ClickArea* area, const Control& control,
                     MouseHandler mouseDown = {}, Handler dblClick = {});
};

// A Maskette placed by its model (position and visibility), optionally showing picture k of a
// list and reporting presses and clicks.
class MasketteBinding : public Binding {
  public:
    MasketteBinding(FormWindow& window, masklib::Maskette* maskette, const Control& control,
                    MouseHandler mouseDown = {}, Handler click = {});
    MasketteBinding(FormWindow& window, masklib::Maskette* maskette, const PictureControl& control,
                    PictureSource pictureOf, MouseHandler mouseDown = {});
    void Refresh() override;

  private:
    masklib::Maskette* maskette_;
    const Control& control_;
    const PictureControl* picture_ = nullptr;
    PictureSource pictureOf_;
    int shownPicture_ = 0;
};

// A text box: shows Text; the user's edits are written to Text, then `change` runs.
class TextBoxBinding : public PlacedBinding {
  public:
    TextBoxBinding(FormWindow& window, QLineEdit* edit, TextBoxControl& control,
                   Handler change = {});
    TextBoxBinding(FormWindow& window, QPlainTextEdit* edit, TextBoxControl& control,
                   Handler change = {});
    void Refresh() override;

  private:
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    TextBoxControl& text_;
};

// A check box: shows Value and Caption; a click checks or unchecks it, then `click` runs.
class CheckBoxBinding : public PlacedBinding {
  public:
    CheckBoxBinding(FormWindow& window, QCheckBox* box, CheckBoxControl& control,
                    Handler click = {});
    void Refresh() override;

  private:
    QCheckBox* box_;
    CheckBoxControl& check_;
};

// An option button: a click chooses it and clears the other option buttons of its container,
// then `click` runs.
class OptionButtonBinding : public PlacedBinding {
  public:
    OptionButtonBinding(FormWindow& window, QRadioButton* button, OptionButtonControl& control,
                        Handler click = {});
    void Refresh() override;

  private:
    QRadioButton* button_;
    OptionButtonControl& option_;
};

// A push button: shows Caption; a click runs `click`.
class ButtonBinding : public PlacedBinding {
  public:
    ButtonBinding(FormWindow& window, QPushButton* button, const CommandButtonControl& control,
                  Handler click);
    void Refresh() override;

    const CommandButtonControl& Model() const { return caption_; }
    QPushButton* Button() const { return button_; }

  private:
    void FitCaption();

    QPushButton* button_;
    const CommandButtonControl& caption_;
    QString fittedText_;
    int fittedWidth_ = -1;
};

// A drop-down list: shows List and ListIndex; the user's choice sets ListIndex and Text, then
// `click` runs.
class ComboBoxBinding : public PlacedBinding {
  public:
    ComboBoxBinding(FormWindow& window, QComboBox* combo, ComboBoxControl& control,
                    Handler click = {});
    void Refresh() override;

  private:
    QComboBox* combo_;
    ComboBoxControl& list_;
};

// A slider: shows Min, Max and Value; the user's moves set Value, then `change` runs.
class SliderBinding : public PlacedBinding {
  public:
    SliderBinding(FormWindow& window, QSlider* slider, SliderControl& control, Handler change = {});
    void Refresh() override;

  private:
    QSlider* slider_;
    SliderControl& value_;
};

// A label: shows Caption.
class LabelBinding : public PlacedBinding {
  public:
    LabelBinding(FormWindow& window, QLabel* label, const LabelControl& control);
    void Refresh() override;

  private:
    QLabel* label_;
    const LabelControl& caption_;
};

// A timer: runs while Enabled, every Interval ms, each tick running `tick`.
class TimerBinding : public Binding {
  public:
    TimerBinding(FormWindow& window, QTimer* timer, const TimerControl& control, Handler tick);
    void Refresh() override;

  private:
    QTimer* timer_;
    const TimerControl& control_;
};

// The player of a calendar window, by its video area: what it reports runs as events. The
// behaviour places and drives the player itself, so a refresh leaves it alone.
class PlayerBinding : public Binding {
  public:
    struct Handlers {
        Handler EndOfStream;
        Handler Click;
        // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in pixels.
        std::function<void(Program&, int button, int shift, double x, double y)> MouseDown;
        // The position in seconds, as it plays.
        std::function<void(Program&, double position)> PositionChange;
    };

    PlayerBinding(FormWindow& window, QWidget* videoArea, MoviePlayer& player, Handlers on);
    void Refresh() override {}
};

// A tray icon: in the tray while InTray, with TrayTip as its tool tip.
class TrayIconBinding : public Binding {
  public:
    TrayIconBinding(FormWindow& window, QSystemTrayIcon* icon, const TrayIconControl& control);
    void Refresh() override;

  private:
    QSystemTrayIcon* icon_;
    const TrayIconControl& control_;
};

}  // namespace brindle::qt
