#pragma once

#include <QString>
#include <functional>

#include "platform/Desktop.h"

class QWidget;

namespace brindle::qt {

// Desktop services on Qt and X11.
class QtDesktop : public Desktop {
  public:
    // `windowOf` finds the real window of a form model (null when it has none).
    explicit QtDesktop(std::function<QWidget*(Form&)> windowOf) : windowOf_(std::move(windowOf)) {}

    void ShowMessage(const std::string& text) override;
    bool AskTryAgain(const std::string& text) override;
    ScreenSize Screen() const override;
    void RegisterHelpFile(const std::string& path) override { helpFile_ = path; }
    void OpenHelp() override;
    bool FileExists(const std::string& path) const override;
    void SetTopmost(Form& window, bool topmost) override;

  private:
    std::function<QWidget*(Form&)> windowOf_;
    std::string helpFile_;
};

// The title of the program's message boxes.
inline const QString kProgramTitle = QStringLiteral("Brindle");

}  // namespace brindle::qt
