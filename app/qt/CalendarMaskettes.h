#pragma once

#include <QString>
#include <array>
#include <functional>
#include <string>

class QWidget;

namespace masklib {
class Maskette;
}

namespace brindle::qt {

// The Maskette instances of a calendar window: the preferences picture, the day indicator and the
// four year digits. Each is created through the library's factory and restored from the window's
// design data (<program folder>/design/<Form>.<Instance>.ctl).
class CalendarMaskettes {
  public:
    // `report` tells the user when a design file is missing or damaged; the control then keeps
    // the values of a new instance and the window goes on without its picture.
    CalendarMaskettes(QWidget* window, const QString& programFolder, const std::string& formName,
                      const std::function<void(const std::string&)>& report);

    masklib::Maskette* TransPictureCtl1 = nullptr;
    masklib::Maskette* ImgDayIndicator = nullptr;
    std::array<masklib::Maskette*, 4> ImgYearPos{};
};

}  // namespace brindle::qt
