#pragma once

#include <QStringList>
#include <functional>

#include "editor/FileDialog.h"

namespace brindle::qt {

// The editor's file-open dialog: Qt's own file dialog (never the desktop's), modal, named
// "CommonDiaVideo".
class QtFileDialog : public FileDialog {
  public:
    // `beforeModal` brings the windows up to date before the dialog's loop starts.
    explicit QtFileDialog(std::function<void()> beforeModal = {})
        : beforeModal_(std::move(beforeModal)) {}
    std::optional<std::string> ShowOpen(const std::vector<Filter>& filters,
                                        const std::string& current) override;

    // The folder the dialog opens in: the current clip's when it is there, else the user's
    // videos folder (else the home folder).
    static QString StartFolder(const std::string& current);

    // The filters in Qt's form: "All Files (*)", "mpg (*.mpg)", ...
    static QStringList NameFilters(const std::vector<Filter>& filters);

  private:
    std::function<void()> beforeModal_;
};

}  // namespace brindle::qt
