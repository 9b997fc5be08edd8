#pragma once

#include <string>

namespace brindle {

struct ScreenSize {
    int Width = 0;
    int Height = 0;
};

// Desktop services the behaviour asks of the platform.
class Desktop {
public:
    virtual ~Desktop() = default;
    // A message box with the program's title, the text and an OK button; returns when closed.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual ScreenSize Screen() const = 0;
    // The help file opened by F1 and the Help menu item.
    virtual void RegisterHelpFile(const std::string& path) = 0;
    virtual bool FileExists(const std::string& path) const = 0;
};

}  // namespace brindle
