#include "store/Recurrence.h"

namespace brindle {

SeriesNumbersUsedUp::SeriesNumbersUsedUp()
    : std::overflow_error("Every series number has been handed out.") {}

void ExpandRecurrence(AppointmentStore&, SettingsRecord&, std::string_view, int) {
    throw std::logic_error("not built yet");
}

}  // namespace brindle
