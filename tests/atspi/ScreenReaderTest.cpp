// The program as a screen reader finds it: the program runs in this process with Qt's
// accessibility switched on, and a real AT-SPI client (pyatspi, on the session's accessibility
// bus) reads the tree of its windows. Run under dbus-run-session on an X display.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

#include "editor/EditorForm.h"
#include "events/EditorEvents.h"
#include "events/Events.h"
#include "events/Preferences.h"
#include "events/Program.h"
#include "events/TrayMenu.h"
#include "gui/GuiApp.h"
#include "gui/ProgramUnderTest.h"
#include "qt/FormWindow.h"
#include "qt/ProgramHost.h"
#include "qt/player/QtMoviePlayer.h"
#include "reminders/Memo.h"

namespace brindle::test {
namespace {

// One accessible object as the client read it.
struct Node {
    int depth = 0;
    QString role;
    QString name;
    bool showing = false;
    QString labelledBy;
    bool modal = false;
    QString description;
    bool selected = false;
};

struct Tree {
    std::vector<Node> nodes;

    // The objects under the top-level object of `role` named `name` (itself first), or none.
    Tree Window(const QString& role, const QString& name) const {
        Tree sub;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].depth != 1 || nodes[i].role != role || nodes[i].name != name)
                continue;
            sub.nodes.push_back(nodes[i]);
            for (std::size_t j = i + 1; j < nodes.size() && nodes[j].depth > 1; ++j)
                sub.nodes.push_back(nodes[j]);
        }
        return sub;
    }
    // The names of the objects of `role` that the label named `label` labels.
    QStringList NamesLabelled(const QString& label, const QString& role) const {
        QStringList names;
        for (const Node& n : nodes) {
            if (n.role == role && n.labelledBy.split(QLatin1Char('|')).contains(label))
                names << n.name;
        }
        return names;
    }
    // The items chosen in the list of the combo box that the label named `label` labels, as a
    // reader finds its value.
    std::string Chosen(const QString& label) const {
        QStringList chosen;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].role != QLatin1String("combo box") ||
                !nodes[i].labelledBy.split(QLatin1Char('|')).contains(label))
                continue;
            for (std::size_t j = i + 1; j < nodes.size() && nodes[j].depth > nodes[i].depth; ++j) {
                if (nodes[j].role == QLatin1String("list item") && nodes[j].selected)
                    chosen << nodes[j].name;
            }
        }
        return chosen.join(QLatin1Char('|')).toStdString();
    }
    // The roles of what the label named `label` labels.
    QStringList Labelled(const QString& label) const {
        QStringList roles;
        for (const Node& n : nodes) {
            if (n.labelledBy.split(QLatin1Char('|')).contains(label))
                roles << n.role;
        }
        return roles;
    }
    // The description of the object of `role` named `name`.
    QString Description(const QString& role, const QString& name) const {
        for (const Node& n : nodes) {
            if (n.role == role && n.name == name)
                return n.description;
        }
        return {};
    }
    // Whether the window at the top of this tree is exposed as modal.
    bool Modal() const { return !nodes.empty() && nodes.front().modal; }
    int Count(const QString& role, const QString& name) const {
        return static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [&](const Node& n) {
            return n.role == role && n.name == name;
        }));
    }
    QStringList Names(const QString& role) const {
        QStringList names;
        for (const Node& n : nodes) {
            if (n.role == role && n.showing)
                names << n.name;
        }
        return names;
    }
    bool Empty() const { return nodes.empty(); }
};

std::ostream& operator<<(std::ostream& out, const Tree& tree) {
    for (const Node& n : tree.nodes) {
        out << std::string(static_cast<std::size_t>(n.depth) * 2, ' ') << n.role.toStdString()
            << " \"" << n.name.toStdString() << "\"" << (n.showing ? "" : " (hidden)") << "\n";
    }
    return out;
}

// The control names the forms use inside: a screen reader must never read these.
const QRegularExpression kInternalName(QStringLiteral(
    "^(DaySelect|Underscore|Img|TransPicture|MoviePlayer|cmd|Command|Opt|chk|Label|Frame|Shape|"
    "MemoHead|lbl|pic|Text1|HeadingTxt|BodyTxt|TimeCombo|CmbRecurring|frm|VideoForm|LargeForm)"));

struct ScreenReader : ::testing::Test {
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_EQ(qgetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), "1");
        GuiApp();
        host = std::make_unique<qt::ProgramHost>(
            QString::fromStdString(copy.Folder().string()),
            [](QWidget* window) { return std::make_unique<qt::QtMoviePlayer>(window); });
        ASSERT_TRUE(host->Start());
        ASSERT_TRUE(WaitUntil([&] { return Read().Count("frame", "Brindle") == 1; }, 15000))
            << Read();
    }
    void TearDown() override { host.reset(); }

    // The whole tree of this program, read by the client while this process serves it.
    Tree Read() {
        QProcess client;
        client.start(QStringLiteral(BRINDLE_PYTHON),
                     {QStringLiteral(BRINDLE_ATSPI_DUMP),
                      QString::number(QCoreApplication::applicationPid()), QStringLiteral("10")});
        WaitUntil([&] { return client.state() == QProcess::NotRunning; }, 20000);
        Tree tree;
        const QString out = QString::fromUtf8(client.readAllStandardOutput());
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() == 8)
                tree.nodes.push_back({f[0].toInt(), f[1], f[2], f[3] == QLatin1String("1"), f[4],
                                      f[5] == QLatin1String("1"), f[6],
                                      f[7] == QLatin1String("1")});
        }
        if (tree.Empty())
            ADD_FAILURE() << client.readAllStandardError().toStdString();
        return tree;
    }
    // Reads until `window` (role, name) is there.
    Tree ReadWith(const QString& role, const QString& name) {
        Tree tree;
        WaitUntil([&] { return !(tree = Read()).Window(role, name).Empty(); }, 10000);
        return tree;
    }
    static void NoInternalNames(const Tree& tree) {
        for (const Node& n : tree.nodes)
            EXPECT_FALSE(kInternalName.match(n.name).hasMatch()) << n.name.toStdString();
    }

    ProgramUnderTest copy;
    std::unique_ptr<qt::ProgramHost> host;
};

TEST_F(ScreenReader, CalendarWindowDaysByDateSelectorsByWhatAClickDoes) {
    const Tree all = Read();
    const Tree calendar = all.Window("frame", "Brindle");
    ASSERT_FALSE(calendar.Empty()) << all;
    const QStringList buttons = calendar.Names("push button");
    EXPECT_TRUE(buttons.contains("Preferences")) << calendar;
    EXPECT_TRUE(buttons.contains("Next month"));
    EXPECT_TRUE(buttons.contains("Next year"));
    const QRegularExpression day(
        QStringLiteral("^(Mon|Tues|Wednes|Thurs|Fri|Satur|Sun)day \\d{1,2} [A-Z][a-z]+ \\d{4}, (no "
                       ")?appointment$"));
    const int days = static_cast<int>(std::count_if(
        buttons.begin(), buttons.end(), [&](auto& b) { return day.match(b).hasMatch(); }));
    const Program& p = host->program();
    int enabled = 0;
    for (const Control& cell : p.CalendarWindow->DaySelect)
        enabled += cell.Visible && cell.Enabled;
    EXPECT_EQ(days, enabled) << calendar;
    // The pictures and markers say nothing of their own.
    EXPECT_EQ(calendar.Count("label", "~"), 0);
    EXPECT_EQ(calendar.Names("image").size(), 0);
    EXPECT_FALSE(calendar.Modal());
    NoInternalNames(all);
}

// The day focus moved by the keys is heard: each step sends a focus event from the day that gets
// it, named in full, as a reader's client receives it.
TEST_F(ScreenReader, EveryMoveOfTheDayFocusIsHeardWithTheDaysFullName) {
    QWidget* calendar = host->WindowOf(*host->program().CalendarWindow);
    calendar->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return calendar->isActiveWindow(); }, 5000));
    QProcess client;
    client.start(QStringLiteral(BRINDLE_PYTHON),
                 {QStringLiteral(BRINDLE_ATSPI_EVENTS),
                  QString::number(QCoreApplication::applicationPid()), QStringLiteral("6")});
    QByteArray heard;
    ASSERT_TRUE(WaitUntil(
        [&] {
            heard += client.readAllStandardOutput();
            return heard.contains("listening\n") || client.state() == QProcess::NotRunning;
        },
        15000));
    ASSERT_TRUE(heard.contains("listening\n")) << client.readAllStandardError().toStdString();
    QStringList expected;
    for (const int key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown,
                          Qt::Key_PageUp, Qt::Key_Left, Qt::Key_Up}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(calendar, &press);
        Pump(300);
        const int day = host->program().Month.FocusedDay;
        ASSERT_GE(day, 1);
        expected << calendar->findChild<QWidget*>(QStringLiteral("DaySelect%1").arg(day - 1))
                        ->accessibleName();
    }
    WaitUntil([&] { return client.state() == QProcess::NotRunning; }, 20000);
    heard += client.readAllStandardOutput();
    QStringList focused;
    for (const QString& line : QString::fromUtf8(heard).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() == 2 && f[0] == QLatin1String("object:state-changed:focused"))
            focused << f[1];
    }
    // Home on today's focus, where the focus already was, says nothing new.
    if (!expected.isEmpty() && focused.value(0) != expected[0])
        expected.removeFirst();
    EXPECT_EQ(focused, expected) << QString::fromUtf8(heard).toStdString();
}

TEST_F(ScreenReader, EditorPreferencesAboutAndMemoByTheirCaptions) {
    // The editor for the 5th, titled by its date; saving an appointment there marks the day.
    host->Dispatch([](Program& p) { OnDaySelectDblClick(p, 4); });
    const std::string caption = FindEditor(host->program().forms)->Caption;
    Tree all = ReadWith("dialog", QString::fromStdString(caption));
    Tree editor = all.Window("dialog", QString::fromStdString(caption));
    ASSERT_FALSE(editor.Empty()) << all;
    for (const char* b : {"Save", "Delete Single", "Delete All Occurrences", "Close", "Load File",
                          "Play", "Clear Start and End Points"})
        EXPECT_EQ(editor.Count("push button", b), 1) << b << "\n" << editor;
    for (const char* c : {"All Day Appointment", "Video Reminder", "Memo Reminder", "Cancel Event",
                          "Loop", "Video Aspect"})
        EXPECT_EQ(editor.Count("check box", c), 1) << c;
    EXPECT_EQ(editor.Count("text", "Appointment Header"), 1) << editor;
    EXPECT_EQ(editor.Count("text", "Appointment Details"), 1);
    // A list reads its choice, and is labelled by its label.
    EXPECT_EQ(editor.Labelled("Start"), QStringList{"combo box"}) << editor;
    EXPECT_EQ(editor.Labelled("Recurrence"), QStringList{"combo box"});
    EXPECT_EQ(editor.Labelled("Number of Times"), QStringList{"text"});
    // The recurrence list is read with its choice, by its name and its chosen item, also once the
    // user has chosen another.
    const EditorForm& shown = *FindEditor(host->program().forms);
    ASSERT_FALSE(shown.CmbRecurring.Text.empty());
    EXPECT_EQ(editor.NamesLabelled("Recurrence", "combo box"),
              QStringList{QString::fromStdString(shown.CmbRecurring.Text)})
        << editor;
    EXPECT_EQ(editor.Chosen("Recurrence"), shown.CmbRecurring.Text);
    auto* recurrence = host->WindowOf(shown)->findChild<QComboBox*>(QStringLiteral("CmbRecurring"));
    ASSERT_NE(recurrence, nullptr);
    recurrence->setCurrentIndex(recurrence->count() - 1);
    Pump(100);
    ASSERT_EQ(shown.CmbRecurring.Text, recurrence->itemText(recurrence->count() - 1).toStdString());
    const Tree chosen = Read().Window("dialog", QString::fromStdString(caption));
    EXPECT_EQ(chosen.NamesLabelled("Recurrence", "combo box"),
              QStringList{QString::fromStdString(shown.CmbRecurring.Text)});
    EXPECT_EQ(chosen.Chosen("Recurrence"), shown.CmbRecurring.Text);
    EXPECT_EQ(editor.Count("label", "Appointment Header"), 1);
    EXPECT_TRUE(editor.Modal()) << "the editor is not exposed as modal";
    NoInternalNames(editor);
    host->Dispatch([](Program& p) {
        FindEditor(p.forms)->HeadingTxt.Text = "Dentist";
        OnEditorSave(p);
    });
    all = Read();
    const QStringList days = all.Window("frame", "Brindle").Names("push button");
    const auto fifth = std::find_if(days.begin(), days.end(), [](const QString& d) {
        return d.contains(QRegularExpression(QStringLiteral("^\\w+ 5 ")));
    });
    ASSERT_NE(fifth, days.end()) << all;
    EXPECT_TRUE(fifth->endsWith(QStringLiteral(", appointment"))) << fifth->toStdString();

    // The preferences: option buttons as radio buttons, captions without "&".
    host->Dispatch(OnPreferencesPictureClick);
    all = ReadWith("dialog", "Preferences");
    const Tree prefs = all.Window("dialog", "Preferences");
    ASSERT_FALSE(prefs.Empty()) << all;
    EXPECT_EQ(prefs.Names("radio button"),
              (QStringList{"Large", "Small", "Medium", "Ten", "Twenty", "Thirty", "Off"}))
        << prefs;
    EXPECT_EQ(prefs.Names("check box"),
              (QStringList{"Auto Return To Main Video", "Show ToDo Screen", "Show Event Screen"}));
    EXPECT_EQ(prefs.Names("push button"), (QStringList{"Enter", "Cancel", "Exit Program"}));
    EXPECT_EQ(prefs.Count("label", "Screens"), 1);
    // The "Screens" label is read with each of its check boxes.
    for (const char* c : {"Auto Return To Main Video", "Show ToDo Screen", "Show Event Screen"})
        EXPECT_EQ(prefs.Description("check box", c), "Screens") << c;
    EXPECT_TRUE(prefs.Modal()) << "the preferences are not exposed as modal";
    NoInternalNames(prefs);
    host->Dispatch(OnPreferencesCancel);

    // The about box: its texts, its buttons, no picture.
    host->Dispatch([](Program& p) { OnTrayMenuItem(p, "mnuAboutItem"); });
    all = ReadWith("dialog", "About Brindle");
    const Tree about = all.Window("dialog", "About Brindle");
    ASSERT_FALSE(about.Empty()) << all;
    EXPECT_EQ(about.Names("label").mid(0, 2), (QStringList{"Brindle", "Version 1.0.0"})) << about;
    EXPECT_EQ(about.Names("push button"), (QStringList{"OK", "System Info..."}));
    EXPECT_EQ(about.Count("label", ""), 0);
    EXPECT_TRUE(about.Modal()) << "the about box is not exposed as modal";
    host->Dispatch([](Program& p) { p.forms.Unload("frmAbout"); });

    // The memo, a dialog named by what it reminds of, its heading read once.
    host->Dispatch([](Program& p) {
        MemoForm& memo = TouchMemo(p.forms, *p.CalendarWindow);
        memo.MemoHeadlbl.Caption = memo.MemoHeadlbl2.Caption = "Dentist";
        p.forms.Show(memo, true);
    });
    all = ReadWith("dialog", "Reminder: Dentist");
    const Tree memo = all.Window("dialog", "Reminder: Dentist");
    ASSERT_FALSE(memo.Empty()) << all;
    EXPECT_EQ(memo.Names("label"), QStringList{"Dentist"}) << memo;
    EXPECT_TRUE(memo.Modal()) << "the memo is not exposed as modal";
}

// The text changes a screen reader is told of, counted while the program runs an event.
std::vector<QAccessible::Event> textEvents;
void CountTextEvent(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    if (type == QAccessible::TextInserted || type == QAccessible::TextRemoved ||
        type == QAccessible::TextUpdated)
        textEvents.push_back(type);
}

TEST_F(ScreenReader, AKeystrokeIsOneTextChangeAndATabOrAnIdleTickNone) {
    host->Dispatch([](Program& p) { OnDaySelectDblClick(p, 4); });
    EditorForm* form = FindEditor(host->program().forms);
    ASSERT_NE(form, nullptr);
    QWidget* editor = host->WindowOf(*form);
    ASSERT_TRUE(WaitUntil([&] { return editor->isVisible(); }, 5000));
    auto* heading = editor->findChild<QLineEdit*>(QStringLiteral("HeadingTxt"));
    ASSERT_NE(heading, nullptr);
    heading->setFocus();
    ASSERT_TRUE(QAccessible::isActive());
    struct Row {
        const char* what;
        std::function<void()> act;
        std::size_t changes;
    };
    const Row rows[] = {
        {"a keystroke",
         [&] {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
             QCoreApplication::sendEvent(heading, &press);
         },
         1},
        {"a Tab",
         [&] {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
             QCoreApplication::sendEvent(heading, &press);
         },
         0},
        {"an idle tick", [&] { host->Dispatch(OnCalendarTick); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        textEvents.clear();
        const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(CountTextEvent);
        row.act();
        QAccessible::installUpdateHandler(before);
        EXPECT_EQ(textEvents.size(), row.changes);
    }
    EXPECT_EQ(form->HeadingTxt.Text, "a");
}

}  // namespace
}  // namespace brindle::test
