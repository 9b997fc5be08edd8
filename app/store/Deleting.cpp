#include "store/Deleting.h"

#include <stdexcept>

namespace brindle {

DeleteOutcome DeleteSingleOccurrence(AppointmentStore&, SettingsRecord&, DataFolder&, Desktop&) {
    throw std::logic_error("not built yet");
}

DeleteOutcome DeleteAllOccurrences(AppointmentStore&, SettingsRecord&, DataFolder&, Desktop&) {
    throw std::logic_error("not built yet");
}

DeleteButtonOutcome DeleteButtonClick(AppointmentStore&, SettingsRecord&, DataFolder&, Desktop&,
                                      bool&) {
    throw std::logic_error("not built yet");
}

DeleteButtonOutcome DeleteAllButClick(AppointmentStore&, SettingsRecord&, DataFolder&, Desktop&) {
    throw std::logic_error("not built yet");
}

}  // namespace brindle
