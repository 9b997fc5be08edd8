// The form-window base and its bindings, offscreen: a refresh shows the model and runs no
// handler; what the user does writes the model and then runs the control's handler, as one event.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "events/Program.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDesktop.h"
#include "platform/MoviePlayer.h"
#include "qt/Accessibility.h"
#include "qt/Bindings.h"
#include "qt/FormWindow.h"

namespace brindle::qt {
namespace {

// Holds one control of each bound kind: a single-line and a multi-line text box, three option
// buttons of which only optAlone sits in another container, and two command buttons for the
// default and cancel keys.
struct SampleForm : Form {
    SampleForm() : Form("frmSample") {}
    TextBoxControl txtName, txtNotes;
    CheckBoxControl chkDone;
    OptionButtonControl optDaily, optWeekly, optAlone;
    ComboBoxControl cboKind;
    SliderControl sldVolume;
    LabelControl lblTitle;
    CommandButtonControl cmdOK, cmdCancel;
};

// Runs handlers the way the program's host does: the handler, then a refresh.
class FakeHost : public FormHost {
  public:
    // Counts each event, runs the handler against the program, then refreshes the window if one is
    // set. The refresh is what lets a widget show the model as the handler left it, which the
    // refusal test depends on.
    void Dispatch(const Handler& handler) override {
        ++Events;
        handler(program_);
        if (Window)
            Window->Refresh();
    }
    Program& program() { return program_; }
    // No form here plays a movie, so no player is made.
    std::unique_ptr<MoviePlayer> MakePlayer(QWidget*) override { return nullptr; }
    // Stays null unless a test sets it; the policy test sets it to check the window's transient
    // parent.
    QWidget* CalendarWindow() const override { return Calendar; }
    void ShowMessage(const std::string& text) override { desktop_.ShowMessage(text); }
    std::string ProgramFolder() const override { return program_.ProgramFolder.string(); }
    const MonthState& Month() const override { return program_.Month; }
    bool CalendarTakesFocus() const override { return true; }

    // Must be set before handlers run, or Dispatch refreshes nothing; the fixture sets it in its
    // constructor.
    FormWindow* Window = nullptr;
    QWidget* Calendar = nullptr;
    // Tests use this count to show that a refresh, or a detached window, dispatches nothing.
    int Events = 0;

  private:
    test::FakeClock clock_;
    test::FakeDesktop desktop_;
    // Declared after clock_ and desktop_ because members are built in declaration order and the
    // program is given those two.
    Program program_{"", clock_, desktop_};
};

// Every handler notes its name and the model value it saw.
class SampleWindow : public FormWindow {
  public:
    SampleWindow(FormHost& host, SampleForm& f, std::vector<std::string>& log)
        : FormWindow(host, f) {
        // Makes a handler that logs "name=value", with the value read when the handler runs. The
        // log therefore shows the model after the user's change was written into it.
        auto note = [&log](std::string name, const auto& read) {
            return [&log, name, read](Program&) { log.push_back(name + "=" + read()); };
        };
        Bind<TextBoxBinding>("txtName", new QLineEdit(this), f.txtName,
                             note("txtName", [&f] { return f.txtName.Text; }));
        Bind<TextBoxBinding>("txtNotes", new QPlainTextEdit(this), f.txtNotes,
                             note("txtNotes", [&f] { return f.txtNotes.Text; }));
        Bind<CheckBoxBinding>("chkDone", new QCheckBox(this), f.chkDone,
                              note("chkDone", [&f] { return std::to_string(f.chkDone.Value); }));
        // Renders the three option values as digits in the order daily, weekly, alone; after a
        // click on optDaily the result is "101".
        auto options = [&f] {
            return std::to_string(f.optDaily.Value) + std::to_string(f.optWeekly.Value) +
                   std::to_string(f.optAlone.Value);
        };
        Bind<OptionButtonBinding>("optDaily", new QRadioButton(this), f.optDaily,
                                  note("optDaily", options));
        Bind<OptionButtonBinding>("optWeekly", new QRadioButton(this), f.optWeekly,
                                  note("optWeekly", options));
        auto* frame = new QGroupBox(this);  // another container: another group
        Bind<OptionButtonBinding>("optAlone", new QRadioButton(frame), f.optAlone,
                                  note("optAlone", options));
        // Logs the chosen index and text, for example "2:Holiday".
        Bind<ComboBoxBinding>("cboKind", new QComboBox(this), f.cboKind, note("cboKind", [&f] {
                                  return std::to_string(f.cboKind.ListIndex) + ":" + f.cboKind.Text;
                              }));
        Bind<SliderBinding>("sldVolume", new QSlider(this), f.sldVolume,
                            note("sldVolume", [&f] { return std::to_string(f.sldVolume.Value); }));
        // A label gets no handler; it is only shown.
        Bind<LabelBinding>("lblTitle", new QLabel(this), f.lblTitle);
        Bind<ButtonBinding>("cmdOK", new QPushButton(this), f.cmdOK,
                            [&log](Program&) { log.push_back("cmdOK"); });
        Bind<ButtonBinding>("cmdCancel", new QPushButton(this), f.cmdCancel,
                            [&log](Program&) { log.push_back("cmdCancel"); });
    }

    // Finds a child by the object name given to Bind; returns null if no child of that type has
    // that name.
    template <class W>
    W* Get(const char* name) const {
        return findChild<W*>(QString::fromLatin1(name));
    }
};

// Sends a press and a release for each character, with key code 0 and only the text, so the widget
// inserts the text as typed. sendEvent delivers at once, so the model and the log are up to date
// when this returns.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }
}

// The members are declared in this order so that the window is built last, after its log, form and
// host, and destroyed first.
struct FormWindowTest : ::testing::Test {
    // The list and optAlone are set before the first refresh. The host is linked to the window, so
    // each dispatched handler is followed by a refresh.
    FormWindowTest() {
        form.cboKind.List = {"Birthday", "Meeting", "Holiday"};
        form.optAlone.Value = true;
        host.Window = &window;
        window.Refresh();
    }
    // Gives every property that the refresh test checks a value other than its default. Left 12.4
    // and Top 7.6 round to a widget position of 12 and 8.
    void Fill() {
        form.txtName.Text = "Dentist";
        form.txtName.Left = 12.4;
        form.txtName.Top = 7.6;
        form.txtName.Width = 100;
        form.txtName.Height = 20;
        form.txtNotes.Text = "Bring the card\nand the letter";
        form.txtNotes.Locked = true;
        form.chkDone.Value = 1;
        form.chkDone.Caption = "Done";
        form.optWeekly.Value = true;
        form.cboKind.ListIndex = 1;
        form.cboKind.Text = "Meeting";
        form.cboKind.Enabled = false;
        form.sldVolume.Max = 20;
        form.sldVolume.Value = 15;
        form.lblTitle.Caption = "Appointment";
        form.lblTitle.Visible = false;
    }

    std::vector<std::string> log;
    SampleForm form;
    FakeHost host;
    SampleWindow window{host, form, log};
};

// Every widget must mirror its control, including the enabled, locked and visible flags, while the
// log and the event count stay empty.
TEST_F(FormWindowTest, RefreshShowsTheModelAndRunsNoHandler) {
    Fill();
    window.Refresh();
    EXPECT_EQ(window.Get<QLineEdit>("txtName")->text(), "Dentist");
    // Rounded geometry: 12.4 gives 12 and 7.6 gives 8, with width and height as given.
    EXPECT_EQ(window.Get<QLineEdit>("txtName")->geometry(), QRect(12, 8, 100, 20));
    EXPECT_EQ(window.Get<QPlainTextEdit>("txtNotes")->toPlainText(),
              "Bring the card\nand the letter");
    EXPECT_TRUE(window.Get<QPlainTextEdit>("txtNotes")->isReadOnly());
    EXPECT_EQ(window.Get<QCheckBox>("chkDone")->checkState(), Qt::Checked);
    EXPECT_EQ(window.Get<QCheckBox>("chkDone")->text(), "Done");
    EXPECT_FALSE(window.Get<QRadioButton>("optDaily")->isChecked());
    EXPECT_TRUE(window.Get<QRadioButton>("optWeekly")->isChecked());
    EXPECT_TRUE(window.Get<QRadioButton>("optAlone")->isChecked());
    EXPECT_EQ(window.Get<QComboBox>("cboKind")->count(), 3);
    EXPECT_EQ(window.Get<QComboBox>("cboKind")->currentText(), "Meeting");
    EXPECT_FALSE(window.Get<QComboBox>("cboKind")->isEnabled());
    EXPECT_EQ(window.Get<QSlider>("sldVolume")->maximum(), 20);
    EXPECT_EQ(window.Get<QSlider>("sldVolume")->value(), 15);
    EXPECT_EQ(window.Get<QLabel>("lblTitle")->text(), "Appointment");
    // isVisibleTo is used because the window itself is never shown here.
    EXPECT_FALSE(window.Get<QLabel>("lblTitle")->isVisibleTo(&window));

    // A second refresh with other values changes every widget again, still without a handler.
    form.txtName.Text = "Optician";
    form.txtNotes.Text.clear();
    // A value of 2 is the grayed state and shows as PartiallyChecked.
    form.chkDone.Value = 2;
    form.optWeekly.Value = false;
    form.optDaily.Value = true;
    // A new list replaces the old three items.
    form.cboKind.List = {"Anniversary"};
    form.cboKind.ListIndex = 0;
    form.sldVolume.Max = 5;  // the slider's value is clamped by the new range
    form.sldVolume.Value = 2;
    window.Refresh();
    EXPECT_EQ(window.Get<QLineEdit>("txtName")->text(), "Optician");
    EXPECT_EQ(window.Get<QCheckBox>("chkDone")->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(window.Get<QRadioButton>("optDaily")->isChecked());
    EXPECT_FALSE(window.Get<QRadioButton>("optWeekly")->isChecked());
    EXPECT_EQ(window.Get<QComboBox>("cboKind")->currentText(), "Anniversary");
    EXPECT_EQ(window.Get<QSlider>("sldVolume")->value(), 2);

    // Neither refresh may have run a handler or counted an event.
    EXPECT_EQ(log, std::vector<std::string>{});
    EXPECT_EQ(host.Events, 0);
    EXPECT_EQ(form.txtName.Text, "Optician");  // the model is only read
    EXPECT_EQ(form.sldVolume.Value, 2);
}

// Each user action must write the model first and then run its handler, one event per action.
TEST_F(FormWindowTest, UserEditsWriteTheModelThenRunTheHandler) {
    Fill();
    form.txtNotes.Locked = false;
    form.cboKind.Enabled = true;
    window.Refresh();

    // Moves the cursor to the end, so the typed "!" is appended to "Dentist".
    window.Get<QLineEdit>("txtName")->end(false);
    Type(window.Get<QLineEdit>("txtName"), "!");
    window.Get<QCheckBox>("chkDone")->click();  // checked -> unchecked
    window.Get<QRadioButton>("optDaily")->click();
    // A click on a checked option button leaves it checked, yet its handler runs again, so the log
    // holds "optDaily=101" twice.
    window.Get<QRadioButton>("optDaily")->click();  // again: it stays chosen
    // A change of index made from code counts as a change here, and the handler logs "2:Holiday".
    window.Get<QComboBox>("cboKind")->setCurrentIndex(2);
    // One single step up moves 15 to 16.
    window.Get<QSlider>("sldVolume")->triggerAction(QAbstractSlider::SliderSingleStepAdd);

    EXPECT_EQ(form.txtName.Text, "Dentist!");
    EXPECT_EQ(form.chkDone.Value, 0);
    EXPECT_TRUE(form.optDaily.Value);
    EXPECT_FALSE(form.optWeekly.Value);
    EXPECT_TRUE(form.optAlone.Value);  // in its own container
    EXPECT_EQ(form.cboKind.ListIndex, 2);
    EXPECT_EQ(form.cboKind.Text, "Holiday");
    EXPECT_EQ(form.sldVolume.Value, 16);
    // The log lists the actions in the order they were made; each entry shows the model value
    // already written.
    EXPECT_EQ(log, (std::vector<std::string>{"txtName=Dentist!", "chkDone=0", "optDaily=101",
                                             "optDaily=101", "cboKind=2:Holiday", "sldVolume=16"}));
    EXPECT_TRUE(window.Get<QRadioButton>("optDaily")->isChecked());  // shown as the model says

    // From grayed, a click checks the box.
    form.chkDone.Value = 2;
    window.Refresh();
    // From PartiallyChecked, one click leads to Checked and a model value of 1.
    window.Get<QCheckBox>("chkDone")->click();
    EXPECT_EQ(form.chkDone.Value, 1);
    EXPECT_EQ(window.Get<QCheckBox>("chkDone")->checkState(), Qt::Checked);
}

// One key press, with no release, is enough for the multi-line box to write the model and run its
// handler once.
TEST_F(FormWindowTest, TypingIntoAMultiLineTextBoxWritesTheModel) {
    auto* notes = window.Get<QPlainTextEdit>("txtNotes");
    notes->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(notes, &press);
    EXPECT_EQ(form.txtNotes.Text, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"txtNotes=a"}));
}

TEST_F(FormWindowTest, WindowAndControlsCarryTheirNames) {
    EXPECT_EQ(window.objectName(), "frmSample");
    // The form's name is used both as the object name and as the window role.
    EXPECT_EQ(window.windowRole(), "frmSample");
    for (const char* name : {"txtName", "txtNotes", "chkDone", "optDaily", "optWeekly", "optAlone",
                             "cboKind", "sldVolume", "lblTitle", "cmdOK", "cmdCancel"}) {
        EXPECT_NE(window.Get<QWidget>(name), nullptr) << name;
    }
}

// Ampersand markers are dropped from spoken names ("&Done" becomes "Done", "O&K" becomes "OK").
// The label marked decorative must not appear among the window's accessible children.
TEST_F(FormWindowTest, AScreenReaderHearsTitlesCaptionsAndRolesNotControlNames) {
    form.chkDone.Caption = "&Done";
    form.optDaily.Caption = "Daily";
    form.lblTitle.Caption = "Title";
    form.cmdOK.Caption = "O&K";
    window.setWindowTitle(QStringLiteral("Sample"));
    auto* picture = new QLabel(QStringLiteral("~"), &window);
    MarkDecorative(picture);
    window.Refresh();
    struct Row {
        QObject* object;
        const char* name;
        QAccessible::Role role;
    };
    const Row rows[] = {
        {&window, "Sample", QAccessible::Window},
        {window.Get<QCheckBox>("chkDone"), "Done", QAccessible::CheckBox},
        {window.Get<QRadioButton>("optDaily"), "Daily", QAccessible::RadioButton},
        {window.Get<QLabel>("lblTitle"), "Title", QAccessible::StaticText},
        {window.Get<QPushButton>("cmdOK"), "OK", QAccessible::Button},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(row.object);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(row.name));
        EXPECT_EQ(a->role(), row.role);
    }
    QAccessibleInterface* w = QAccessible::queryAccessibleInterface(&window);
    QStringList children;
    for (int i = 0; i < w->childCount(); ++i)
        children << w->child(i)->object()->objectName();
    EXPECT_TRUE(children.contains(QStringLiteral("lblTitle")));
    // Every other direct child of the window is one accessible child.
    EXPECT_EQ(children.size(), static_cast<int>(window.children().size()) - 1);  // no picture
    EXPECT_EQ(w->indexOfChild(QAccessible::queryAccessibleInterface(picture)), -1);
}

// The default button takes Return or keypad Enter from a line box, a check box or even another
// button, and the cancel button takes Escape. Ctrl+Return, a hidden default button and a
// multi-line box press nothing.
TEST_F(FormWindowTest, ReturnPressesTheDefaultButtonAndEscapeTheCancelButton) {
    form.cmdOK.Default = true;
    form.cmdCancel.Cancel = true;
    struct Row {
        const char* what;
        const char* target;
        Qt::Key key;
        Qt::KeyboardModifiers held;
        bool okShown;
        std::vector<std::string> log;
    };
    const Row rows[] = {
        {"Return in a line", "txtName", Qt::Key_Return, Qt::NoModifier, true, {"cmdOK"}},
        {"Enter on the keypad", "chkDone", Qt::Key_Enter, Qt::KeypadModifier, true, {"cmdOK"}},
        {"Return on the other button",
         "cmdCancel",
         Qt::Key_Return,
         Qt::NoModifier,
         true,
         {"cmdOK"}},
        {"Escape", "txtName", Qt::Key_Escape, Qt::NoModifier, true, {"cmdCancel"}},
        {"Ctrl+Return", "txtName", Qt::Key_Return, Qt::ControlModifier, true, {}},
        {"Return with the default button hidden",
         "txtName",
         Qt::Key_Return,
         Qt::NoModifier,
         false,
         {}},
        {"Return in several lines stays there",
         "txtNotes",
         Qt::Key_Return,
         Qt::NoModifier,
         true,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        form.cmdOK.Visible = row.okShown;
        // Each row starts from an empty notes box and a window refreshed to the row's button
        // visibility.
        form.txtNotes.Text.clear();
        window.Refresh();
        // Cleared after the refresh so that only the key press counts. Entries are then filtered
        // to "cmd", because typing into a text box logs an entry of its own.
        log.clear();
        QKeyEvent press(QEvent::KeyPress, row.key, row.held,
                        row.key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QCoreApplication::sendEvent(window.Get<QWidget>(row.target), &press);
        std::vector<std::string> pressed;
        for (const std::string& entry : log) {
            if (entry.rfind("cmd", 0) == 0)
                pressed.push_back(entry);
        }
        EXPECT_EQ(pressed, row.log);
    }
}

// After Detach, a refresh no longer changes the widgets, and the user's input neither writes the
// model nor dispatches an event.
TEST_F(FormWindowTest, ADetachedWindowShowsNothingNewAndRunsNothing) {
    window.Detach();
    form.txtName.Text = "Dentist";
    window.Refresh();
    EXPECT_EQ(window.Get<QLineEdit>("txtName")->text(), "");
    Type(window.Get<QLineEdit>("txtName"), "x");
    window.Get<QCheckBox>("chkDone")->click();
    EXPECT_EQ(host.Events, 0);
    EXPECT_EQ(form.txtName.Text, "Dentist");
    EXPECT_EQ(form.chkDone.Value, 0);
    EXPECT_TRUE(log.empty());
}

// Position, size and visibility are taken from the form on each refresh.
TEST_F(FormWindowTest, TheWindowFollowsItsFormsPlacementAndVisibility) {
    form.Left = 40;
    form.Top = 30;
    form.Width = 320;
    form.Height = 200;
    form.Visible = true;
    window.Refresh();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(40, 30));
    EXPECT_EQ(window.size(), QSize(320, 200));
    form.Visible = false;
    window.Refresh();
    EXPECT_FALSE(window.isVisible());
}

// The cursor and undo history must survive typing. In "Dentist" with the cursor at 3, typing "x"
// gives "Denxtist" with the cursor at 4. A refresh that set the same text again would move the
// cursor and clear undo; undo then restores "Dentist" in the model too.
TEST_F(FormWindowTest, TypingLeavesTheCursorWhereTheUserTypedAndTheEditUndoable) {
    Fill();
    window.Refresh();
    auto* name = window.Get<QLineEdit>("txtName");
    name->setCursorPosition(3);
    Type(name, "x");
    EXPECT_EQ(form.txtName.Text, "Denxtist");
    EXPECT_EQ(name->cursorPosition(), 4);
    EXPECT_TRUE(name->isUndoAvailable());
    // A refresh of an unchanged model sets no text again.
    window.Refresh();
    EXPECT_EQ(name->cursorPosition(), 4);
    name->undo();
    EXPECT_EQ(form.txtName.Text, "Dentist");
}

// A form whose handlers refuse what the user did: each puts its control's old value back.
struct RefusingForm : Form {
    RefusingForm() : Form("frmRefusing") {}
    TextBoxControl txtCode;
    CheckBoxControl chkLocked;
    SliderControl sldLevel;
    ComboBoxControl cboKind;
};

class RefusingWindow : public FormWindow {
  public:
    // Each handler undoes the user's change: the code is cut to three characters ("abcd" becomes
    // "abc"), the box is set back to 0, the slider to 2 and the list to index 0.
    RefusingWindow(FormHost& host, RefusingForm& f) : FormWindow(host, f) {
        Bind<TextBoxBinding>("txtCode", new QLineEdit(this), f.txtCode,
                             [&f](Program&) { f.txtCode.Text.resize(3); });
        Bind<CheckBoxBinding>("chkLocked", new QCheckBox(this), f.chkLocked,
                              [&f](Program&) { f.chkLocked.Value = 0; });
        Bind<SliderBinding>("sldLevel", new QSlider(this), f.sldLevel,
                            [&f](Program&) { f.sldLevel.Value = 2; });
        Bind<ComboBoxBinding>("cboKind", new QComboBox(this), f.cboKind,
                              [&f](Program&) { f.cboKind.ListIndex = 0; });
    }
};

// Four actions make four events. After each one the host's refresh must put the handler's value
// back into the widget.
TEST(FormWindowRefusal, AWidgetShowsTheModelAgainWhenAHandlerRefusesTheUsersChange) {
    FakeHost host;
    RefusingForm f;
    f.txtCode.Text = "abc";
    f.sldLevel.Value = 2;
    f.cboKind.List = {"One", "Two"};
    f.cboKind.ListIndex = 0;
    RefusingWindow window(host, f);
    host.Window = &window;
    window.Refresh();
    auto* code = window.findChild<QLineEdit*>(QStringLiteral("txtCode"));
    auto* locked = window.findChild<QCheckBox*>(QStringLiteral("chkLocked"));
    auto* level = window.findChild<QSlider*>(QStringLiteral("sldLevel"));
    auto* kind = window.findChild<QComboBox*>(QStringLiteral("cboKind"));
    code->end(false);
    Type(code, "d");
    locked->click();
    level->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    kind->setCurrentIndex(1);
    EXPECT_EQ(host.Events, 4);
    EXPECT_EQ(code->text(), "abc");
    // The click would check the box; the handler's 0 wins.
    EXPECT_EQ(locked->checkState(), Qt::Unchecked);
    EXPECT_EQ(level->value(), 2);
    EXPECT_EQ(kind->currentIndex(), 0);
}

// A window that applies the base's window policy on every refresh, as the dialogs and the shaped
// windows do.
class PolicyWindow : public FormWindow {
  public:
    PolicyWindow(FormHost& host, Form& form) : FormWindow(host, form) {}
    bool OverCalendar = true;
    bool Cut = false;
    QImage Picture;

  protected:
    // Called on every refresh, so modality and cut are applied again each time. The tests check
    // that modality keeps its first value and that the mask follows the current picture.
    void RefreshWindow() override {
        SetModality(OverCalendar);
        // White is the mask colour here, matching the white fill of the test pictures.
        CutToMaskColour(Cut, Picture, 0xFFFFFF);
    }
};

// Modality follows the form's Modal flag, and a transient parent is set only when the window asks
// to be over the calendar. Neither changes after the first showing.
TEST(FormWindowPolicy, ShownItIsModalAsItsFormAsksAndKeptOverTheCalendarWindowWhenItsOwn) {
    FakeHost host;
    QWidget calendar;
    // Asking for the id gives the calendar a native window, so windowHandle() is not null when it
    // is compared.
    calendar.winId();
    host.Calendar = &calendar;
    struct Case {
        bool modal;
        bool overCalendar;
        Qt::WindowModality modality;
    };
    // Modal and over the calendar gives ApplicationModal; not modal gives NonModal; modal but not
    // over the calendar is still ApplicationModal, with no transient parent.
    for (const Case c : {Case{true, true, Qt::ApplicationModal}, Case{false, true, Qt::NonModal},
                         Case{true, false, Qt::ApplicationModal}}) {
        SCOPED_TRACE(testing::Message() << "modal " << c.modal << ", over " << c.overCalendar);
        SampleForm f;
        f.Modal = c.modal;
        f.Visible = true;
        PolicyWindow window(host, f);
        window.OverCalendar = c.overCalendar;
        window.Refresh();
        ASSERT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowModality(), c.modality);
        EXPECT_EQ(window.windowHandle()->transientParent(),
                  c.overCalendar ? calendar.windowHandle() : nullptr);
        // Once shown it stays as it was.
        f.Modal = !c.modal;
        window.Refresh();
        EXPECT_EQ(window.windowModality(), c.modality);
    }
}

// The white area is cut away, so the mask is the dark blue rectangle. A new picture of the same
// size must still recompute it, and turning the cut off leaves an empty mask.
TEST(FormWindowPolicy, CutToItsPictureWithoutTheMaskColourWhileAskedAndWholeOtherwise) {
    FakeHost host;
    SampleForm f;
    PolicyWindow window(host, f);
    auto picture = [](QRect shown) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).fillRect(shown, Qt::darkBlue);
        return image;
    };
    window.Cut = true;
    window.Picture = picture(QRect(10, 5, 20, 10));
    window.Refresh();
    EXPECT_EQ(window.mask(), QRegion(10, 5, 20, 10));
    window.Picture = picture(QRect(0, 0, 5, 5));  // a new picture of the same size
    window.Refresh();
    EXPECT_EQ(window.mask(), QRegion(0, 0, 5, 5));
    window.Cut = false;
    window.Refresh();
    EXPECT_TRUE(window.mask().isEmpty());
}

}  // namespace
}  // namespace brindle::qt
