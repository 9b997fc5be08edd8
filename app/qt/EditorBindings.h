#pragma once

#include <QComboBox>
#include <QSlider>

#include "editor/EditorControls.h"
#include "qt/Bindings.h"

namespace brindle::qt {

// A slider that shows a selected range as a band along its groove.
class RangeSlider : public QSlider {
    Q_OBJECT
  public:
    explicit RangeSlider(QWidget* parent);
    // The band from `start` over `length` positions (a negative length reaches back).
    void SetSelection(int start, int length);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int start_ = 0;
    int length_ = 0;
};

// A list the user may also type into: shows List and Text; what the user types or picks becomes
// Text (and ListIndex the item it names, or -1), then `change` runs.
class EditableComboBinding : public PlacedBinding {
  public:
    EditableComboBinding(FormWindow& window, QComboBox* combo, ComboBoxControl& control,
                         Handler change = {});
    void Refresh() override;

  private:
    QComboBox* combo_;
    ComboBoxControl& list_;
};

// The position slider with its selected range.
class RangeSliderBinding : public SliderBinding {
  public:
    RangeSliderBinding(FormWindow& window, RangeSlider* slider, RangeSliderControl& control,
                       Handler change = {});
    void Refresh() override;

  private:
    RangeSlider* range_;
    const RangeSliderControl& control_;
};

}  // namespace brindle::qt
