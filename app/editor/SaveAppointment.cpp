/*
 * Validates the editor's entries and stores WorkingAppointment once or as a series. Both time
 * texts are read first, then the time order is checked unless the appointment is all day, then
 * both texts' lengths. Only after these checks are the record's fields filled. A too-long text
 * gets its own message; any other exception gets the general not-saved message.
 */
#include "editor/SaveAppointment.h"

#include <exception>
#include <stdexcept>

#include "editor/EditorTexts.h"
#include "store/DateText.h"
#include "store/Recurrence.h"
#include "store/TimeText.h"

namespace brindle {

namespace {

// A type of its own so that its catch, placed before the std::exception one, can show its specific
// message.
class TextTooLong : public std::length_error {
  public:
    using std::length_error::length_error;
};

void CheckLength(const std::string& text, const char* what) {
    if (text.size() > kMaxStoredTextBytes) {
        throw TextTooLong(std::string("The appointment was not saved: its ") + what + " is " +
                          std::to_string(text.size()) + " bytes long, and at most " +
                          std::to_string(kMaxStoredTextBytes) +
                          " bytes can be stored. Please shorten it.");
    }
}

int TimeOrFail(const std::string& text) {
    const std::optional<int> t = ReadTimeOfDay(text);
    if (!t)
        throw std::invalid_argument("not a time: " + text);
    return *t;
}

}  // namespace

SaveResult SaveEditedAppointment(const EditorView& view, const EditorState& state,
                                 SettingsRecord& settings) {
    EditorForm& e = view.Editor;
    AppointmentRecord& w = view.Working();
    bool expanding = false;
    try {
        const int start = TimeOrFail(e.TimeCombo.Text);
        const int finish = TimeOrFail(e.TimeEndCombo.Text);
        // Both times are read even for an all-day appointment, so a non-time text fails there too.
        // Equal times such as "09:00" to "09:00" are refused.
        if (w.AllDay != 1 && !(start < finish)) {
            view.desktop.ShowMessage(kTimesOutOfOrderMessage);
            return {SaveOutcome::TimesRefused, false};
        }
        // Checked before any field of WorkingAppointment changes, so a refused text leaves the
        // record untouched.
        CheckLength(e.HeadingTxt.Text, "heading");
        CheckLength(e.BodyTxt.Text, "text");
        if (w.AllDay == 1) {
            // An all-day appointment is stored as 00:00 to 23:59:59, whatever the lists show.
            w.StartTime = "00:00";
            w.EndTime = "23:59:59";
        } else {
            w.StartTime = e.TimeCombo.Text;
            w.EndTime = e.TimeEndCombo.Text;
        }
        w.EventDate = state.SelectedDate;
        w.Heading = EncodeText(view.Keys.TextKey, e.HeadingTxt.Text);
        w.Body = EncodeText(view.Keys.TextKey, e.BodyTxt.Text);
        if (e.CmbRecurring.Text != kRecurrenceSingle) {
            // The count is read before expanding is set, so an overflowing count fails with
            // StoreChanged false, as nothing was stored.
            const int count = CountFromText(e.Text1.Text);
            expanding = true;
            ExpandRecurrence(view.Store, settings, e.CmbRecurring.Text, count);
        } else {
            w.SeriesNumber = 0;
            StoreWorkingAppointment(view.Store, settings);
        }
        return {SaveOutcome::Stored, true};
    } catch (const TextTooLong& error) {
        view.desktop.ShowMessage(error.what());
    } catch (const std::exception&) {
        view.desktop.ShowMessage(kEntryNotSavedMessage);
        return {SaveOutcome::Failed, expanding};  // the occurrences stored before the failure
    }
    // Reached only after a too-long text, which is refused before anything is stored.
    return {SaveOutcome::Failed, false};
}

}  // namespace brindle
