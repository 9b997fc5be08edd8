#pragma once

#include <functional>
#include <string>

namespace brindle {

enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

// What every top-level window of the program "is": its name, placement and visibility.
// Placement is in pixels of the screen.
struct Form {
    explicit Form(std::string name) : Name(std::move(name)) {}
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string Name;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool Visible = false;
    bool Modal = false;
    WindowState State = WindowState::Normal;
    // Set by the behaviour that loads the form; run when the form is unloaded.
    std::function<void()> OnUnload;
};

}  // namespace brindle
