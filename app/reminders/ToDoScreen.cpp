/*
 * Decodes, with `textKey`, the body of the first record dated kMainVideoDate straight into the
 * box's text; later records with that date are never read.
 */
#include "reminders/ToDoScreen.h"

#include "store/Scrambling.h"

namespace brindle {

bool FillToDoScreen(TextBoxControl& box, const AppointmentList& records, std::string_view textKey) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records.EventDate(i) == kMainVideoDate) {
            DecodeTextInto(textKey, records.Body(i), box.Text);
            return true;
        }
    }
    return false;
}

}  // namespace brindle
