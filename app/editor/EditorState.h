#pragma once

#include <string>

namespace brindle {

// What the editor keeps beyond its window: the date text it was opened for ("00/00/00" for the
// main video record) and the copy of it that the reminder scanner compares with.
struct EditorState {
    std::string SelectedDate;
    std::string EditorOpenedDate;
};

}  // namespace brindle
