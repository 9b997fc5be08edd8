/*
 * Qt widgets and bindings for the editor controls that the shared bindings do not cover. They are
 * a slider that paints a selected band under its handle, a list the user can also type into, and a
 * slider binding that also feeds the band its selection. In Refresh a binding copies the model
 * onto its widget. A user change goes back to the model inside window.Run, as one program event.
 */
#include "qt/EditorBindings.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

#include "qt/FormWindow.h"

namespace brindle::qt {

RangeSlider::RangeSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::TicksBelow);
}

void RangeSlider::SetSelection(int start, int length) {
    // Refresh calls this every time, so an unchanged band causes no repaint.
    if (start == start_ && length == length_)
        return;
    start_ = start;
    length_ = length;
    update();
}

void RangeSlider::paintEvent(QPaintEvent* event) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // Draws nothing when the selection is empty or the slider's range holds a single value.
    if (length_ != 0 && maximum() > minimum()) {
        // A negative length counts back from start. Example: start 40 with length -10 gives the
        // band 30..40. Both ends are clamped to the slider's range.
        const int from = std::clamp(std::min(start_, start_ + length_), minimum(), maximum());
        const int to = std::clamp(std::max(start_, start_ + length_), minimum(), maximum());
        // The handle's centre moves over the groove width minus the handle width. The half-handle
        // offset puts each band end under the centre the handle would have at that value. Example:
        // groove at 0, 210 wide, handle 10, range 0..100: value 50 gives 0 + 5 + 100 = 105.
        const int span = groove.width() - handle.width();
        const int x0 = groove.left() + handle.width() / 2 +
                       QStyle::sliderPositionFromValue(minimum(), maximum(), from, span);
        const int x1 = groove.left() + handle.width() / 2 +
                       QStyle::sliderPositionFromValue(minimum(), maximum(), to, span);
        // The band is painted before QSlider::paintEvent, so the groove and handle are drawn over
        // the translucent band.
        QPainter p(this);
        p.fillRect(QRect(QPoint(x0, groove.top() - 3), QPoint(x1, groove.bottom() + 3)),
                   QColor(0x30, 0x70, 0xD0, 160));
    }
    QSlider::paintEvent(event);
}

EditableComboBinding::EditableComboBinding(FormWindow& window, QComboBox* combo,
                                           ComboBoxControl& control, Handler change)
    : PlacedBinding(window, combo, control), combo_(combo), list_(control) {
    combo->setEditable(true);
    // Typed text never adds an item. Only the model's List fills the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Runs for typed text and for picked items alike. The index is found when the text changes,
    // and is -1 when no item matches. The text and index are copied into the handler, so it writes
    // the values of that change.
    QObject::connect(combo, &QComboBox::editTextChanged, &window,
                     [this, &window, &control, combo, change](const QString& text) {
                         Unsettle();
                         window.Run([&control, index = combo->findText(text),
                                     value = text.toStdString(), change](Program& p) {
                             control.Text = value;
                             control.ListIndex = index;
                             if (change)
                                 change(p);
                         });
                     });
}

void EditableComboBinding::Refresh() {
    PlacedBinding::Refresh();
    // The items are rebuilt only when they differ from List, item for item, in count or text.
    bool same = combo_->count() == static_cast<int>(list_.List.size());
    for (int i = 0; same && i < combo_->count(); ++i)
        same = combo_->itemText(i) == QString::fromStdString(list_.List[i]);
    if (!same) {
        combo_->clear();
        for (const std::string& item : list_.List)
            combo_->addItem(QString::fromStdString(item));
    }
    const QString text = QString::fromStdString(list_.Text);
    // When the text matches an item, that item is selected first. setEditText then shows the exact
    // text, even when it matches no item.
    if (combo_->currentText() != text) {
        const int index = combo_->findText(text);
        if (index >= 0)
            combo_->setCurrentIndex(index);
        combo_->setEditText(text);
    }
}

RangeSliderBinding::RangeSliderBinding(FormWindow& window, RangeSlider* slider,
                                       RangeSliderControl& control, Handler change)
    : SliderBinding(window, slider, control, std::move(change)),
      range_(slider),
      control_(control) {}

void RangeSliderBinding::Refresh() {
    SliderBinding::Refresh();
    // The base refresh sets the value, then the band takes SelStart and SelLength.
    range_->SetSelection(control_.SelStart, control_.SelLength);
}

}  // namespace brindle::qt
