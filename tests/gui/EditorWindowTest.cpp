// The editor's window in the program's own process: its controls' names, plain-text display of
// what the user wrote, the file dialog's filters, and the window over the calendar window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QWindow>

#include "editor/ClipSelection.h"
#include "editor/EditorForm.h"
#include "events/EditorEvents.h"
#include "events/Program.h"
#include "gui/GuiApp.h"
#include "gui/ProgramUnderTest.h"
#include "qt/FormWindow.h"
#include "qt/ProgramHost.h"
#include "qt/QtFileDialog.h"
#include "qt/player/QtMoviePlayer.h"

namespace brindle::test {
namespace {

// Each test runs the program in this process from a copy of its folder. It dispatches the day-cell
// double-click handler with 4, as the calendar would, then finds the editor form that this creates
// and the Qt window showing it.
struct EditorWindowInProcess : ::testing::Test {
    void SetUp() override {
        GuiApp();
        // The host gets the copy's folder and a factory that builds a QtMoviePlayer for whatever
        // window it is handed.
        host = std::make_unique<qt::ProgramHost>(
            QString::fromStdString(copy.Folder().string()),
            [](QWidget* window) { return std::make_unique<qt::QtMoviePlayer>(window); });
        ASSERT_TRUE(host->Start());
        // The handler runs on the hosted Program. If no editor form exists afterwards, FindEditor
        // gives null and the assertion stops the test before the window is looked up.
        host->Dispatch([](Program& p) { OnDaySelectDblClick(p, 4); });
        EditorForm* form = FindEditor(host->program().forms);
        ASSERT_NE(form, nullptr);
        window = host->WindowOf(*form);
        ASSERT_NE(window, nullptr);
        // The window may become visible only after the dispatch returns, so the test waits up to
        // 5000 ms.
        ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }, 5000));
    }
    // Destroys the hosted program, with its windows, while the fixture and its folder copy still
    // exist.
    void TearDown() override { host.reset(); }

    ProgramUnderTest copy;
    std::unique_ptr<qt::ProgramHost> host;
    // Owned by the host, so it is invalid once the host is reset.
    QWidget* window = nullptr;
};

TEST_F(EditorWindowInProcess, AModalDialogOverTheCalendarWindowWithEveryControlNamed) {
    EXPECT_EQ(window->windowRole(), QStringLiteral("VideoForm"));
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    ASSERT_NE(window->windowHandle(), nullptr);
    // A transient parent titled "Brindle" is what puts the dialog over the calendar window.
    ASSERT_NE(window->windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent()->title(), QStringLiteral("Brindle"));
    EXPECT_EQ(window->size(), QSize(640, 528));
    // Each name must match exactly one descendant widget: 0 means the control is absent, and 2
    // means the name is used twice.
    for (const char* name :
         {"HeadingTxt",  "BodyTxt",        "TimeCombo",    "TimeEndCombo",  "AllDayChk",
          "VidRemChk",   "MemoRemchk",     "chkCancelled", "CmbRecurring",  "Text1",
          "cmdSave",     "DeleteButton",   "DeleteAllBut", "Closebutton",   "LoadVidButton",
          "PlayButton",  "PauseButton",    "StopButton",   "StartPoint",    "VideoEndBut",
          "ClearButton", "PositionSlider", "chkLoop",      "chkFullScreen", "VidAspectChk",
          "Label4",      "Label5",         "Label7",       "Label8",        "Label9",
          "Shape1",      "Shape2",         "Shape3",       "Shape4",        "shptodolist"}) {
        const auto found = window->findChildren<QWidget*>(QString::fromLatin1(name));
        EXPECT_EQ(found.size(), 1) << name;
    }
    const auto* start = window->findChild<QComboBox*>(QStringLiteral("TimeCombo"));
    EXPECT_TRUE(start->isEditable());
    EXPECT_EQ(start->count(), 24);
    EXPECT_FALSE(start->isEnabled());
    // Every caption fits inside its button, with room for the button's edges.
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        // With 8 px of room for the edges, a caption 50 px wide needs a button at least 58 px
        // wide.
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        EXPECT_LE(text + 8, button->width()) << button->text().toStdString();
        EXPECT_GE(QFontInfo(button->font()).pixelSize(), 9) << button->text().toStdString();
    }
    // Saved for inspection only; nothing below reads the file.
    window->grab().save(QString::fromStdString((ScreenshotFolder() / "editor.png").string()));
}

TEST_F(EditorWindowInProcess, WhatTheUserWroteIsShownAsPlainText) {
    // Dispatch changes the form's fields. By the time it returns, the window's widgets must show
    // them, because the checks read them at once.
    host->Dispatch([](Program& p) {
        EditorForm& e = *FindEditor(p.forms);
        e.HeadingTxt.Text = "<b>bold?</b> &amp; <i>no</i>";
        e.BodyTxt.Text = "<h1>Title</h1>\n\xE2\x9C\x93 line two \xF0\x9F\x8E\x89";
        e.Caption = "<u>caption</u>";
    });
    // The markup must come back verbatim: not rendered, not escaped, and the entity not decoded.
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("HeadingTxt"))->text(),
              QStringLiteral("<b>bold?</b> &amp; <i>no</i>"));
    EXPECT_EQ(window->findChild<QPlainTextEdit*>(QStringLiteral("BodyTxt"))->toPlainText(),
              QString::fromUtf8("<h1>Title</h1>\n\xE2\x9C\x93 line two \xF0\x9F\x8E\x89"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("<u>caption</u>"));
    // Labels set to plain text never interpret markup from any text they are given.
    for (const QLabel* label : window->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

// The file dialog opens in the current clip's folder, else in the videos folder (or home).
TEST(QtFileDialogFolder, TheCurrentClipsFolderElseTheVideosFolder) {
    TempFolder clips;
    // The fallback is worked out the same way the dialog is expected to do it: the Movies location
    // if it is set and exists, otherwise home.
    QString fallback = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (fallback.isEmpty() || !QDir(fallback).exists())
        fallback = QDir::homePath();
    const QString here = QString::fromStdString(clips.Path().string());
    const struct {
        std::string current;
        QString folder;
    } rows[] = {
        {(clips.Path() / "clip.mpg").string(), here},  // the folder, whether the file is there
        {"", fallback},
        {(clips.Path() / "gone" / "clip.mpg").string(), fallback},
    };
    // The first row's folder exists even though clip.mpg does not. The third row's "gone" folder
    // does not exist, so it falls back, just as an empty path does.
    for (const auto& row : rows)
        EXPECT_EQ(qt::QtFileDialog::StartFolder(row.current), row.folder) << row.current;
}

TEST(QtFileDialogFilters, TheFiveEntriesInQtsFormAllFilesFirst) {
    // NameFilters turns the program's filter list into Qt's "name (pattern)" form, with "All Files
    // (*)" placed before the four video types.
    EXPECT_EQ(qt::QtFileDialog::NameFilters(VideoFileFilters()),
              (QStringList{"All Files (*)", "mpg (*.mpg)", "mpeg (*.mpeg)", "wmv (*.wmv)",
                           "avi (*.avi)"}));
}

}  // namespace
}  // namespace brindle::test
