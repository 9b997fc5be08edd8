#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Form.h"

namespace brindle::test {

// Records what the behaviour asked of the desktop.
class FakeDesktop : public Desktop {
  public:
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    // Answers "Try Again" while TryAgainAnswers holds trues, from the front; false when empty.
    bool AskTryAgain(const std::string& text) override {
        Questions.push_back(text);
        if (TryAgainAnswers.empty())
            return false;
        const bool answer = TryAgainAnswers.front();
        TryAgainAnswers.erase(TryAgainAnswers.begin());
        return answer;
    }
    // Answers OK while OkCancelAnswers holds trues, from the front; Cancel when it is empty.
    bool AskOkCancel(const std::string& text) override {
        Confirmations.push_back(text);
        if (OkCancelAnswers.empty())
            return false;
        const bool answer = OkCancelAnswers.front();
        OkCancelAnswers.erase(OkCancelAnswers.begin());
        return answer;
    }
    ScreenSize Screen() const override { return ScreenSizeValue; }
    void RegisterHelpFile(const std::string& path) override { HelpFile = path; }
    void OpenHelp() override { ++HelpOpened; }
    bool FileExists(const std::string& path) const override { return Files.count(path) > 0; }
    bool StartProgram(const std::string& path) override {
        Started.push_back(path);
        return StartWorks;
    }
    void SetTopmost(Form& window, bool topmost) override {
        Topmost.push_back(window.Name + (topmost ? " on" : " off"));
    }
    bool HasSystemTray() const override { return SystemTray; }
    void AnnounceReminder(Form& window, const std::string& heading) override {
        Announced.push_back(window.Name + ": " + heading);
    }
    DateFormat ShortDateFormat() const override { return DateFormatValue; }
    // Answers Yes while YesNoAnswers holds trues, from the front; No when it is empty.
    bool AskYesNo(const std::string& text) override {
        YesNoQuestions.push_back(text);
        if (YesNoAnswers.empty())
            return false;
        const bool answer = YesNoAnswers.front();
        YesNoAnswers.erase(YesNoAnswers.begin());
        return answer;
    }
    void SetFocus(Form& window) override { Focused.push_back(window.Name); }
    void WakeMonitor(Form& window) override { Woken.push_back(window.Name); }

    std::vector<std::string> Messages;
    std::vector<std::string> Questions;
    std::vector<bool> TryAgainAnswers;
    std::vector<std::string> Confirmations;
    std::vector<bool> OkCancelAnswers;
    ScreenSize ScreenSizeValue{1280, 1024};
    std::string HelpFile;
    std::set<std::string> Files;
    std::vector<std::string> Started;
    bool StartWorks = true;
    int HelpOpened = 0;
    std::vector<std::string> Topmost;
    bool SystemTray = true;
    // A form no desktop locale uses, so that a date written without the port shows.
    DateFormat DateFormatValue{"yyyy-MM-dd", {}, {}, {}, {}};
    std::vector<std::string> YesNoQuestions;
    std::vector<bool> YesNoAnswers;
    std::vector<std::string> Focused;
    std::vector<std::string> Woken;
    std::vector<std::string> Announced;
};

}  // namespace brindle::test
