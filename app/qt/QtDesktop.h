#pragma once

#include <QString>
#include <functional>

#include "platform/Desktop.h"

class QWidget;

namespace brindle::qt {

// Desktop services on Qt and X11.
class QtDesktop : public Desktop {
  public:
    // `windowOf` finds the real window of a form model (null when it has none); `beforeModal`
    // brings every window up to date before a modal loop (a message box) starts.
    explicit QtDesktop(std::function<QWidget*(Form&)> windowOf,
                       std::function<void()> beforeModal = {})
        : windowOf_(std::move(windowOf)), beforeModal_(std::move(beforeModal)) {}

    void ShowMessage(const std::string& text) override;
    bool AskTryAgain(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    ScreenSize Screen() const override;
    void RegisterHelpFile(const std::string& path) override { helpFile_ = path; }
    void OpenHelp() override;
    bool FileExists(const std::string& path) const override;
    bool StartProgram(const std::string& path) override;
    void SetTopmost(Form& window, bool topmost) override;
    bool HasSystemTray() const override;
    void AnnounceReminder(Form& window, const std::string& heading) override;
    DateFormat ShortDateFormat() const override;
    bool AskYesNo(const std::string& text) override;
    void SetFocus(Form& window) override;
    void WakeMonitor(Form& window) override;

  private:
    std::function<QWidget*(Form&)> windowOf_;
    std::function<void()> beforeModal_;
    std::string helpFile_;
};

// The title of the program's message boxes.
inline const QString kProgramTitle = QStringLiteral("Brindle");

}  // namespace brindle::qt
