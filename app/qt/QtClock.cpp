#include "qt/QtClock.h"

#include <QDateTime>

namespace brindle::qt {

LocalDateTime QtClock::Now() const {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    LocalDateTime result;
    result.Date = std::chrono::year{d.year()} / d.month() / d.day();
    result.TimeOfDay = std::chrono::seconds{t.hour() * 3600 + t.minute() * 60 + t.second()};
    return result;
}

}  // namespace brindle::qt
