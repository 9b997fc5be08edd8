#pragma once

#include <string>

namespace brindle {

struct Program;

// What the desktop tells of the programs that open files.
class DocumentOpener {
  public:
    enum class Viewer { Registered, None, Unknown };
    virtual ~DocumentOpener() = default;
    virtual bool Exists(const std::string& path) const = 0;
    // Whether the desktop has a program registered for files of this kind (Unknown: it cannot
    // tell).
    virtual Viewer ViewerFor(const std::string& path) const = 0;
    // Opens the file in the desktop's program for it; false when that could not be started.
    virtual bool Open(const std::string& path) = 0;
};

// Where the help went.
enum class HelpShown { HelpFile, Pages, Nothing };

// The help pages shipped beside the help file: "help/index.html" in its folder.
std::string HelpPagesOf(const std::string& helpFile);

// Opens the help file in the desktop's viewer for it when one is registered (or the desktop
// cannot tell and opening works); otherwise the same pages as HTML in the desktop's browser.
HelpShown OpenHelpFile(DocumentOpener& opener, const std::string& helpFile);

// What the user is told when nothing could open the help.
std::string HelpUnavailableText(const std::string& helpFile);

// The memo shows: the calendar window leaves the keyboard focus with it.
bool CalendarTakesFocus(const Program& program);

}  // namespace brindle
