/*
 * Shows the help: the given help file when it exists and has a usable viewer, otherwise
 * help/index.html beside it. The memo's visibility decides whether the calendar window takes the
 * keyboard focus.
 */
#include "events/Help.h"

#include <filesystem>

#include "events/Program.h"
#include "reminders/Memo.h"

namespace brindle {

namespace {

bool TryOpen(DocumentOpener& opener, const std::string& path) {
    // The checks short-circuit in order, so Open runs only for an existing file; a viewer of
    // Unknown still passes and lets Open decide.
    return opener.Exists(path) && opener.ViewerFor(path) != DocumentOpener::Viewer::None &&
           opener.Open(path);
}

}  // namespace

std::string HelpPagesOf(const std::string& helpFile) {
    // For example "app/Brindle.hlp" gives "app/help/index.html".
    return (std::filesystem::path(helpFile).parent_path() / "help" / "index.html").string();
}

HelpShown OpenHelpFile(DocumentOpener& opener, const std::string& helpFile) {
    // An empty name never reaches the opener.
    if (helpFile.empty())
        return HelpShown::Nothing;
    if (TryOpen(opener, helpFile))
        return HelpShown::HelpFile;
    if (TryOpen(opener, HelpPagesOf(helpFile)))
        return HelpShown::Pages;
    return HelpShown::Nothing;
}

std::string HelpUnavailableText(const std::string& helpFile) {
    return "Brindle cannot show its help: this desktop has no program that opens \"" +
           std::filesystem::path(helpFile).filename().string() +
           "\" and no web browser for its pages. You can read the pages in any browser; they "
           "are in the folder \"" +
           std::filesystem::path(HelpPagesOf(helpFile)).parent_path().string() + "\".";
}

bool CalendarTakesFocus(const Program& program) {
    if (!program.CalendarWindow)
        return false;
    const Form* memo = program.forms.Find(kMemoFormName);
    // The focus is left to the memo only while it is loaded and visible.
    return !(memo && memo->Visible);
}

}  // namespace brindle
