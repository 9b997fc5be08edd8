/*
 * Carries out the editor's two deletions. A button handler asks for OK, then
 * DeleteSingleOccurrence or DeleteAllOccurrences removes records from the store's list. It sets
 * AppointmentCount to the list size less one, marks the store unsaved and writes both files anew
 * through SaveAppointments. The list's last entry is the spare, not a stored record, so each
 * removal first makes sure that entry exists and leaves it in place.
 */
#include "store/Deleting.h"

#include "store/DateText.h"

namespace brindle {
namespace {

// The day of the month of a date text, when it names one (the main video record's does not).
int MarkerDayOf(const std::string& date) {
    const int day = SplitDateText(date).Day;
    // A day outside 1 to 31, such as the 0 a piece without digits reads as, means no marker to
    // hide.
    return day >= 1 && day <= 31 ? day : 0;
}

// Takes out the first stored record of WorkingAppointment's date. The spare is not a stored
// record: a date only it holds (an empty one) removes nothing.
int RemoveRecordOfDate(AppointmentStore& store, SettingsRecord& settings) {
    // An empty list gets its spare first, so size() - 1 below is the stored count and never wraps.
    if (store.Appointments.empty())
        store.Appointments.resize(1);
    // A found index of size() - 1 is the spare itself, so a date only the spare holds removes
    // nothing.
    if (!FindAppointmentForDate(store) ||
        static_cast<std::size_t>(store.FoundIndex) + 1 >= store.Appointments.size())
        return 0;
    store.Appointments.erase(static_cast<std::size_t>(store.FoundIndex));
    // The count leaves out the spare and is narrowed to the settings field's 16 bits.
    settings.AppointmentCount = static_cast<std::int16_t>(store.Appointments.size() - 1);
    store.Unsaved = true;
    return 1;
}

bool SaveAnew(AppointmentStore& store, SettingsRecord& settings, DataFolder& folder,
              Desktop& desktop) {
    store.WriteAnew = true;
    return SaveAppointments(store, settings, folder, desktop, OldBytes::Drop);
}

}  // namespace

DeleteOutcome DeleteSingleOccurrence(AppointmentStore& store, SettingsRecord& settings,
                                     DataFolder& folder, Desktop& desktop) {
    DeleteOutcome outcome;
    outcome.Removed = RemoveRecordOfDate(store, settings);
    if (outcome.Removed == 0)
        return outcome;
    outcome.MarkerDay = MarkerDayOf(store.WorkingAppointment.EventDate);
    outcome.Saved = SaveAnew(store, settings, folder, desktop);
    return outcome;
}

int RemoveSeries(AppointmentStore& store, SettingsRecord& settings, std::int32_t series) {
    if (store.Appointments.empty())
        store.Appointments.resize(1);
    // Series 0 marks a single event, and every single event carries it, so 0 is never erased as a
    // series.
    if (series == 0)
        return 0;
    const AppointmentList& records = store.Appointments;
    // The bound of size() - 1 keeps the spare out of the pass.
    const std::size_t removed = store.Appointments.EraseIf(
        records.size() - 1, [&](std::size_t i) { return records.SeriesNumber(i) == series; });
    if (removed == 0)
        return 0;
    settings.AppointmentCount = static_cast<std::int16_t>(store.Appointments.size() - 1);
    store.Unsaved = true;
    return static_cast<int>(removed);
}

DeleteOutcome DeleteAllOccurrences(AppointmentStore& store, SettingsRecord& settings,
                                   DataFolder& folder, Desktop& desktop) {
    DeleteOutcome outcome;
    const std::int32_t series = store.WorkingAppointment.SeriesNumber;
    outcome.Removed =
        series == 0 ? RemoveRecordOfDate(store, settings) : RemoveSeries(store, settings, series);
    // The marker day and the save below happen even when nothing was removed.
    outcome.MarkerDay = MarkerDayOf(store.WorkingAppointment.EventDate);
    outcome.Saved = SaveAnew(store, settings, folder, desktop);
    return outcome;
}

DeleteButtonOutcome DeleteButtonClick(AppointmentStore& store, SettingsRecord& settings,
                                      DataFolder& folder, Desktop& desktop,
                                      bool& singleDeleteLatch) {
    DeleteButtonOutcome outcome;
    if (!desktop.AskOkCancel(kConfirmDeleteSingle))
        return outcome;
    outcome.Confirmed = true;
    // Once the latch is set, a later OK in the same editor only confirms and deletes nothing, so a
    // second click cannot remove another record of the same date.
    if (!singleDeleteLatch) {
        outcome.Deleted = DeleteSingleOccurrence(store, settings, folder, desktop);
        singleDeleteLatch = true;
    }
    return outcome;
}

DeleteButtonOutcome DeleteAllButClick(AppointmentStore& store, SettingsRecord& settings,
                                      DataFolder& folder, Desktop& desktop) {
    DeleteButtonOutcome outcome;
    if (!desktop.AskOkCancel(kConfirmDeleteAll))
        return outcome;
    outcome.Confirmed = true;
    outcome.Deleted = DeleteAllOccurrences(store, settings, folder, desktop);
    return outcome;
}

}  // namespace brindle
