/*
 * Connects Qt widgets to the controls of the form model in both directions. Each binding's Refresh
 * copies the control's state into its widget, changing only what differs. Binding::Update runs it
 * with the widget's signals blocked, so the copy is not taken for a user change. User actions
 * travel the other way: most handlers call Unsettle and pass a closure to FormWindow::Run, which
 * writes the new value into the control and then calls the form's handler with the Program.
 * Option-button groups live in the model, and the widgets only show the model's choice.
 */
#include "qt/Bindings.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

#include "masklib/Maskette.h"
#include "platform/MoviePlayer.h"
#include "qt/FormParts.h"
#include "qt/FormWindow.h"

namespace brindle::qt {

namespace {

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

// The option buttons sharing `button`'s container, in the order they were made.
QList<QRadioButton*> GroupOf(const QRadioButton* button) {
    QWidget* container = button->parentWidget();
    // Only buttons directly in the same container count, so each frame makes its own group. A
    // button without a parent is a group of one.
    return container ? container->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)
                     : QList<QRadioButton*>{const_cast<QRadioButton*>(button)};
}

// A group of option buttons is one Tab stop: its chosen button, or its first while none is chosen.
// The others keep the focus a click gives them.
void KeepOneTabStop(const QRadioButton* button) {
    const QList<QRadioButton*> group = GroupOf(button);
    const auto chosen = std::find_if(group.begin(), group.end(),
                                     [](const QRadioButton* b) { return b->isChecked(); });
    // With no button chosen, the first one made takes the Tab stop.
    const QRadioButton* stop = chosen != group.end() ? *chosen : group.value(0);
    for (QRadioButton* b : group) {
        // ClickFocus keeps the other buttons out of the Tab chain, while a click or the arrow keys
        // below can still focus them.
        const Qt::FocusPolicy policy = b == stop ? Qt::StrongFocus : Qt::ClickFocus;
        if (b->focusPolicy() != policy)
            b->setFocusPolicy(policy);
    }
}

// The arrows on an option button choose the next (Down, Right) or the previous (Up, Left) usable
// button of its group, round from the last to the first, and give it the focus.
class OptionArrows : public QObject {
  public:
    explicit OptionArrows(QRadioButton* button) : QObject(button), button_(button) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != button_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only plain arrows are handled, keypad ones included; with Shift, Ctrl or Alt held the
        // key passes on.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        int step = 0;
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right)
            step = 1;
        else if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left)
            step = -1;
        if (step == 0)
            return false;
        QList<QRadioButton*> usable;
        for (QRadioButton* b : GroupOf(button_)) {
            // The current button stays in the list even when hidden or disabled, so indexOf always
            // finds it.
            if (b == button_ || (b->isVisible() && b->isEnabled()))
                usable.append(b);
        }
        const qsizetype n = usable.size();
        // Adding n keeps the index non-negative, since C++ % can return negatives. With 4 buttons,
        // going back from 0 gives (0 - 1 + 4) % 4 = 3, and going on from 3 gives (3 + 1 + 4) % 4 =
        // 0.
        QRadioButton* next = usable.at((usable.indexOf(button_) + step + n) % n);
        if (next != button_) {
            next->setFocus(Qt::OtherFocusReason);
            // click() rather than setChecked, so the clicked signal runs the binding's handler and
            // the model makes the choice.
            if (!next->isChecked())
                next->click();
        }
        // The arrow is consumed, so Qt's own focus movement does not act on it as well.
        return true;
    }

  private:
    QRadioButton* button_;
};

// The list of a combo box marks its chosen item, where a screen reader finds the box's value.
void MarkChoice(QComboBox* combo) {
    QItemSelectionModel* selection = combo->view()->selectionModel();
    const QModelIndex chosen =
        combo->model()->index(combo->currentIndex(), combo->modelColumn(), combo->rootModelIndex());
    // The selection is changed only when it is out of step. An invalid index, meaning no choice,
    // clears it.
    if (selection->currentIndex() != chosen || (chosen.isValid() && !selection->isSelected(chosen)))
        selection->setCurrentIndex(chosen, QItemSelectionModel::ClearAndSelect);
}

}  // namespace

void Binding::Update() {
    // Without a change test the binding always counts as changed. The first Update always
    // refreshes; after that only a reported change, or Unsettle clearing settled_, does.
    const bool changed = !changed_ || changed_();
    if (!changed && settled_)
        return;
    settled_ = true;
    // The blocker keeps setText, setChecked and the like from firing the handlers that would write
    // back into the model.
    const QSignalBlocker blocker(object_);
    Refresh();
}

PlacedBinding::PlacedBinding(FormWindow&, QWidget* widget, const Control& control)
    : Binding(widget), widget_(widget), control_(control) {}

void PlacedBinding::Refresh() {
    PlaceWidget(widget_, control_);
    ApplyCursor(widget_, control_.MousePointer);
}

PictureBinding::PictureBinding(FormWindow& window, PictureView* view, const PictureControl& control,
                               PictureSource pictureOf)
    : PlacedBinding(window, view, control),
      view_(view),
      picture_(control),
      pictureOf_(std::move(pictureOf)) {}

void PictureBinding::Refresh() {
    // A Picture of 0 or less leaves the image already shown.
    if (picture_.Picture > 0)
        view_->SetImage(pictureOf_(picture_.Picture));
    PlacedBinding::Refresh();
}

ClickAreaBinding::ClickAreaBinding(FormWindow& window, ClickArea* area, const Control& control,
                                   MouseHandler mouseDown, Handler dblClick)
    : PlacedBinding(window, area, control) {
    if (mouseDown) {
        // The button, shift and coordinates are copied into the closure, so it does not depend on
        // the signal's arguments after the signal returns.
        QObject::connect(area, &ClickArea::mousePressed, &window,
                         [&window, mouseDown](int button, int shift, int x, int y) {
                             window.Run([=](Program& p) { mouseDown(p, button, shift, x, y); });
                         });
    }
    if (dblClick) {
        QObject::connect(area, &ClickArea::doubleClicked, &window,
                         [&window, dblClick] { window.Run(dblClick); });
    }
}

MasketteBinding::MasketteBinding(FormWindow& window, masklib::Maskette* maskette,
                                 const Control& control, MouseHandler mouseDown, Handler click)
    : Binding(maskette->Widget()), maskette_(maskette), control_(control) {
    if (click)
        maskette->Events.Click = [&window, click] { window.Run(click); };
    if (mouseDown) {
        maskette->Events.MouseDown = [&window, mouseDown](std::int16_t& button, std::int16_t& shift,
                                                          float& x, float& y) {
            // The event passes references; their values are copied before the closure goes to Run,
            // and x and y are truncated toward zero (12.7 becomes 12).
            const int b = button, s = shift, px = static_cast<int>(x), py = static_cast<int>(y);
            window.Run([=](Program& p) { mouseDown(p, b, s, px, py); });
        };
    }
}

MasketteBinding::MasketteBinding(FormWindow& window, masklib::Maskette* maskette,
                                 const PictureControl& control, PictureSource pictureOf,
                                 MouseHandler mouseDown)
    : MasketteBinding(window, maskette, static_cast<const Control&>(control),
                      std::move(mouseDown)) {
    // The delegated constructor gives no click handler, so picture bindings react to mouse-down
    // only.
    picture_ = &control;
    pictureOf_ = std::move(pictureOf);
}

void MasketteBinding::Refresh() {
    // pictureOf_ is called only when the picture number changes, not on every refresh.
    if (picture_ && picture_->Picture > 0 && picture_->Picture != shownPicture_) {
        shownPicture_ = picture_->Picture;
        maskette_->SetPicture(pictureOf_(shownPicture_));
    }
    // lround rounds halves away from zero, so a Left of 10.5 moves the maskette to 11.
    maskette_->Move(static_cast<int>(std::lround(control_.Left)),
                    static_cast<int>(std::lround(control_.Top)));
    // Only position and visibility are applied here; the control's size and cursor are not.
    if (maskette_->Visible() != control_.Visible)
        maskette_->SetVisible(control_.Visible);
}

TextBoxBinding::TextBoxBinding(FormWindow& window, QLineEdit* edit, TextBoxControl& control,
                               Handler change)
    : PlacedBinding(window, edit, control), line_(edit), text_(control) {
    QObject::connect(edit, &QLineEdit::textChanged, &window,
                     [this, &window, &control, change](const QString& text) {
                         // The text is captured as a std::string when the signal fires, so the
                         // closure writes that value even if the widget changes again before the
                         // closure runs.
                         Unsettle();
                         window.Run([&control, value = text.toStdString(), change](Program& p) {
                             control.Text = value;
                             if (change)
                                 change(p);
                         });
                     });
}

TextBoxBinding::TextBoxBinding(FormWindow& window, QPlainTextEdit* edit, TextBoxControl& control,
                               Handler change)
    : PlacedBinding(window, edit, control), lines_(edit), text_(control) {
    QObject::connect(
        edit, &QPlainTextEdit::textChanged, &window, [this, &window, &control, edit, change] {
            Unsettle();
            // The whole plain text is read once here and copied into the closure by value.
            window.Run([&control, value = edit->toPlainText().toStdString(), change](Program& p) {
                control.Text = value;
                if (change)
                    change(p);
            });
        });
}

void TextBoxBinding::Refresh() {
    PlacedBinding::Refresh();
    const QString text = Text(text_.Text);
    if (line_) {
        // A new length limit sets the text again, moving the cursor to its end.
        const int limit = text_.MaxLength > 0 ? text_.MaxLength : 32767;
        if (line_->maxLength() != limit)
            line_->setMaxLength(limit);
        if (line_->text() != text)
            line_->setText(text);
        if (line_->isReadOnly() != text_.Locked)
            line_->setReadOnly(text_.Locked);
    } else {
        if (lines_->toPlainText() != text)
            lines_->setPlainText(text);
        if (lines_->isReadOnly() != text_.Locked)
            lines_->setReadOnly(text_.Locked);
    }
}

CheckBoxBinding::CheckBoxBinding(FormWindow& window, QCheckBox* box, CheckBoxControl& control,
                                 Handler click)
    : PlacedBinding(window, box, control), box_(box), check_(control) {
    QObject::connect(box, &QCheckBox::clicked, &window, [this, &window, &control, click] {
        Unsettle();
        window.Run([&control, click](Program& p) {
            // The widget's check state is not read. The control's Click sets the new Value, and
            // the next Refresh shows it.
            control.Click();
            if (click)
                click(p);
        });
    });
}

void CheckBoxBinding::Refresh() {
    PlacedBinding::Refresh();
    if (box_->text() != Text(check_.Caption))
        box_->setText(Text(check_.Caption));
    // A Value of 1 is checked, 2 is partly checked, and anything else is unchecked.
    const Qt::CheckState state = check_.Value == 1   ? Qt::Checked
                                 : check_.Value == 2 ? Qt::PartiallyChecked
                                                     : Qt::Unchecked;
    // The box is tristate only while partly checked, so a user's click goes only between checked
    // and unchecked.
    if (box_->isTristate() != (state == Qt::PartiallyChecked))
        box_->setTristate(state == Qt::PartiallyChecked);
    if (box_->checkState() != state)
        box_->setCheckState(state);
}

OptionButtonBinding::OptionButtonBinding(FormWindow& window, QRadioButton* button,
                                         OptionButtonControl& control, Handler click)
    : PlacedBinding(window, button, control), button_(button), option_(control) {
    // The model keeps the group: the widgets only show it.
    button->setAutoExclusive(false);
    // The filter is the button's child, so it is deleted together with the button.
    button->installEventFilter(new OptionArrows(button));
    QObject::connect(button, &QRadioButton::clicked, &window, [this, &window, click] {
        Unsettle();
        window.Run([this, &window, click](Program& p) {
            std::vector<OptionButtonControl*> group;
            // The group is gathered when the click happens, from every option binding of the
            // window that shares this button's parent widget, the same test GroupOf uses.
            for (OptionButtonBinding* other : window.BindingsOf<OptionButtonBinding>()) {
                if (other->button_->parentWidget() == button_->parentWidget())
                    group.push_back(&other->option_);
            }
            ChooseOption(group, option_);
            if (click)
                click(p);
        });
    });
}

void OptionButtonBinding::Refresh() {
    PlacedBinding::Refresh();
    if (button_->text() != Text(option_.Caption))
        button_->setText(Text(option_.Caption));
    if (button_->isChecked() != option_.Value)
        button_->setChecked(option_.Value);
    // This runs after the check is set, so the Tab stop follows the current choice.
    KeepOneTabStop(button_);
}

ButtonBinding::ButtonBinding(FormWindow& window, QPushButton* button,
                             const CommandButtonControl& control, Handler click)
    : PlacedBinding(window, button, control), button_(button), caption_(control) {
    // Without autoDefault, a focused button does not take Enter; only the control's Default flag
    // decides which button does.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, &window,
                     [&window, click] { window.Run(click); });
}

void ButtonBinding::Refresh() {
    PlacedBinding::Refresh();
    const QString text = QString::fromStdString(caption_.Caption);
    if (button_->text() != text)
        button_->setText(text);
    if (button_->isDefault() != caption_.Default)
        button_->setDefault(caption_.Default);
    // The font is measured again only when the text or the width has changed since the last fit.
    if (fittedText_ != text || fittedWidth_ != button_->width()) {
        fittedText_ = text;
        fittedWidth_ = button_->width();
        FitCaption();
    }
}

void ButtonBinding::FitCaption() {
    // A caption wider than its button is set smaller, down to a size still read easily, rather
    // than cut at both ends. The form's font may be given in pixels or in points.
    QFont font = button_->parentWidget() ? button_->parentWidget()->font() : button_->font();
    const bool pixels = font.pixelSize() > 0;
    const qreal step = pixels ? 1 : 0.5;
    const qreal smallest = pixels ? 9 : 6.5;
    // A 9-point font tries 9, 8.5 and so on down to 6.5. An 11-pixel font tries 11, 10 and 9.
    for (qreal size = pixels ? font.pixelSize() : font.pointSizeF(); size > 0; size -= step) {
        if (pixels)
            font.setPixelSize(qRound(size));
        else
            font.setPointSizeF(size);
        // The caption and the style's margin and frame on both sides.
        const int needed =
            QFontMetrics(font).size(Qt::TextShowMnemonic, button_->text()).width() +
            2 * (button_->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button_) +
                 button_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button_));
        // The first size that fits is kept; otherwise the smallest size tried is used.
        if (needed <= button_->width() || size - step < smallest)
            break;
    }
    if (button_->font() != font)
        button_->setFont(font);
}

ComboBoxBinding::ComboBoxBinding(FormWindow& window, QComboBox* combo, ComboBoxControl& control,
                                 Handler click)
    : PlacedBinding(window, combo, control), combo_(combo), list_(control) {
    QObject::connect(combo, &QComboBox::currentIndexChanged, &window,
                     [this, &window, &control, combo, click](int index) {
                         Unsettle();
                         // The list is marked at once, before the model hears of the change.
                         MarkChoice(combo);
                         window.Run([&control, index, text = combo->itemText(index).toStdString(),
                                     click](Program& p) {
                             control.ListIndex = index;
                             // Index -1, a cleared box, leaves Text empty.
                             control.Text = index >= 0 ? text : std::string();
                             if (click)
                                 click(p);
                         });
                     });
}

void ComboBoxBinding::Refresh() {
    PlacedBinding::Refresh();
    // The items are rebuilt only when their count or any item's text differs. The signals that
    // clear() fires are blocked during Update.
    bool same = combo_->count() == static_cast<int>(list_.List.size());
    for (int i = 0; same && i < combo_->count(); ++i)
        same = combo_->itemText(i) == Text(list_.List[i]);
    if (!same) {
        combo_->clear();
        for (const std::string& item : list_.List)
            combo_->addItem(Text(item));
    }
    // A ListIndex beyond the list shows no choice: 5 with 3 items becomes -1.
    const int index = list_.ListIndex < combo_->count() ? list_.ListIndex : -1;
    if (combo_->currentIndex() != index)
        combo_->setCurrentIndex(index);
    MarkChoice(combo_);
}

SliderBinding::SliderBinding(FormWindow& window, QSlider* slider, SliderControl& control,
                             Handler change)
    : PlacedBinding(window, slider, control), slider_(slider), value_(control) {
    QObject::connect(slider, &QSlider::valueChanged, &window,
                     [this, &window, &control, change](int value) {
                         Unsettle();
                         window.Run([&control, value, change](Program& p) {
                             control.Value = value;
                             if (change)
                                 change(p);
                         });
                     });
}

void SliderBinding::Refresh() {
    PlacedBinding::Refresh();
    // The range is set before the value because QSlider clamps a value to its current range.
    if (slider_->minimum() != value_.Min || slider_->maximum() != value_.Max)
        slider_->setRange(value_.Min, value_.Max);
    if (slider_->value() != value_.Value)
        slider_->setValue(value_.Value);
}

LabelBinding::LabelBinding(FormWindow& window, QLabel* label, const LabelControl& control)
    : PlacedBinding(window, label, control), label_(label), caption_(control) {}

void LabelBinding::Refresh() {
    PlacedBinding::Refresh();
    if (label_->text() != Text(caption_.Caption))
        label_->setText(Text(caption_.Caption));
}

TimerBinding::TimerBinding(FormWindow& window, QTimer* timer, const TimerControl& control,
                           Handler tick)
    : Binding(timer), timer_(timer), control_(control) {
    QObject::connect(timer, &QTimer::timeout, &window, [&window, tick] { window.Run(tick); });
}

void TimerBinding::Refresh() {
    if (timer_->interval() != control_.Interval)
        timer_->setInterval(control_.Interval);
    // start() on a running timer restarts it, so the timer is started only when it is stopped.
    if (control_.Enabled && !timer_->isActive())
        timer_->start();
    if (!control_.Enabled && timer_->isActive())
        timer_->stop();
}

PlayerBinding::PlayerBinding(FormWindow& window, QWidget* videoArea, MoviePlayer& player,
                             Handlers on)
    : Binding(videoArea) {
    // Each given handler is routed to the player's notifications through Run; any handler not
    // given leaves that notification as it was.
    MoviePlayer::Notifications& notify = player.On;
    if (on.EndOfStream)
        notify.EndOfStream = [&window, end = on.EndOfStream] { window.Run(end); };
    if (on.Click)
        notify.Click = [&window, click = on.Click] { window.Run(click); };
    if (on.MouseDown) {
        notify.MouseDown = [&window, down = on.MouseDown](int button, int shift, double x,
                                                          double y) {
            window.Run([=](Program& p) { down(p, button, shift, x, y); });
        };
    }
    if (on.PositionChange) {
        // The position is kept and the string argument is dropped.
        notify.PositionChange = [&window, change = on.PositionChange](double position,
                                                                      const std::string&) {
            window.Run([=](Program& p) { change(p, position); });
        };
    }
}

TrayIconBinding::TrayIconBinding(FormWindow&, QSystemTrayIcon* icon, const TrayIconControl& control)
    : Binding(icon), icon_(icon), control_(control) {}

void TrayIconBinding::Refresh() {
    if (icon_->toolTip() != Text(control_.TrayTip))
        icon_->setToolTip(Text(control_.TrayTip));
    // InTray alone decides whether the icon is shown.
    if (icon_->isVisible() != control_.InTray)
        icon_->setVisible(control_.InTray);
}

}  // namespace brindle::qt
