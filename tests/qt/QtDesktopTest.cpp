/*
 * Checks that QtDesktop brings its windows up to date, through the refresh callback given to its
 * constructor, before a message or confirmation box opens, and that a confirmation reports the
 * button pressed. Each test starts a 10 ms timer whose handler runs inside the box's modal loop,
 * finds the active QMessageBox, records its text and closes it, so events holds the calls in the
 * order they happened.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "qt/QtDesktop.h"

namespace brindle::qt {
namespace {

// A message box is a modal loop: the windows are brought up to date before it opens.
TEST(QtDesktopTest, MessageBoxRefreshesTheWindowsBeforeItOpens) {
    std::vector<std::string> events;
    QtDesktop desktop(
        [](Form&) { return nullptr; },
        [&events] {
            // A modal widget already up here would mean the refresh ran after the box had opened;
            // the test expects the plain refresh entry.
            events.push_back(QApplication::activeModalWidget() ? "refresh in box" : "refresh");
        });
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, &closer, [&events] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            events.push_back("box: " + box->text().toStdString());
            box->accept();
        }
    });
    closer.start();
    desktop.ShowMessage("Saved.");
    EXPECT_EQ(events, (std::vector<std::string>{"refresh", "box: Saved."}));
}

// A confirmation offers OK and Cancel, after bringing the windows up to date, and tells which.
TEST(QtDesktopTest, AConfirmationAnswersOkOrCancel) {
    for (const auto button : {QMessageBox::Ok, QMessageBox::Cancel}) {
        std::vector<std::string> events;
        QtDesktop desktop([](Form&) { return nullptr; },
                          [&events] { events.push_back("refresh"); });
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, &closer, [&events, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                events.push_back("box: " + box->text().toStdString());
                EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
                // Clicking Ok makes AskOkCancel return true and Cancel makes it return false, as
                // the check below compares.
                box->button(button)->click();
            }
        });
        closer.start();
        EXPECT_EQ(desktop.AskOkCancel("Delete?"), button == QMessageBox::Ok);
        EXPECT_EQ(events, (std::vector<std::string>{"refresh", "box: Delete?"}));
    }
}

}  // namespace
}  // namespace brindle::qt
