#pragma once

#include <QImage>

#include "qt/DialogWindow.h"

namespace brindle {
struct AboutForm;
}

namespace brindle::qt {

// The real window of frmAbout: a modal dialog of its own over its background picture, with the
// program's icon, texts (plain text), the line and the two buttons.
class AboutWindow : public DialogWindow {
    Q_OBJECT
  public:
    AboutWindow(FormHost& host, AboutForm& form);
    ~AboutWindow() override;

    void Detach() override;

    // The dialog's background, 484 x 356.
    static QImage BackgroundPicture();

  protected:
    QString Caption() const override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    AboutForm* about_;
    QImage background_;
};

}  // namespace brindle::qt
