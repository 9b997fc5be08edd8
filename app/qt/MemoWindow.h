#pragma once

#include <QElapsedTimer>
#include <QImage>

#include "qt/FormWindow.h"

namespace brindle {
struct MemoForm;
}

namespace brindle::qt {

// The real window of frmMemo: a borderless note over the calendar window (its transient parent),
// cut to its picture by the mask colour, modal when shown modally, with the heading in two
// italic labels (a shadow under the text), shown as plain text. A click anywhere on it, labels
// included, runs the memo's click; so do Return and the space bar once it has been shown for a
// second. Titled "Reminder: " and the heading. It stays above other windows while it waits,
// without taking the keyboard back from a program the user turned to.
class MemoWindow : public FormWindow {
    Q_OBJECT
  public:
    MemoWindow(FormHost& host, MemoForm& form);
    ~MemoWindow() override;

    void Detach() override;

    // The memo's picture: a note on the mask colour, which is cut out of the window.
    static const QImage& Picture();

  protected:
    void RefreshWindow() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    MemoForm* memo_;
    bool pressed_ = false;
    QElapsedTimer shown_;
};

}  // namespace brindle::qt
