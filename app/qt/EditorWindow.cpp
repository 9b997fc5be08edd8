/*
 * Builds the appointment editor dialog. It makes each Qt widget and binds it by name to the
 * matching EditorForm control. Buttons, check boxes, the recurrence list, the count text and the
 * position slider also get a program handler. It then sets label buddies, an accessible name and
 * the tab order by finding the widgets by their object names. It puts its own file dialog into the
 * form's CommonDiaVideo and takes it out on Detach. Closing from the title bar runs the Close
 * button's handler.
 */
#include "qt/EditorWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>

#include "editor/EditorForm.h"
#include "events/EditorEvents.h"
#include "qt/Accessibility.h"
#include "qt/EditorBindings.h"
#include "qt/QtFileDialog.h"

namespace brindle::qt {

EditorWindow::EditorWindow(FormHost& host, EditorForm& form)
    : DialogWindow(host, form, true),
      editor_(&form),
      dialog_(std::make_unique<QtFileDialog>([this] { Refresh(); })) {
    // The 11-pixel font is set on the window, so child widgets inherit it unless they set their
    // own.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    // The form reaches this window's file dialog through CommonDiaVideo. Detach takes it back
    // before dialog_ destroys it.
    form.CommonDiaVideo = dialog_.get();

    // The widgets are made before OrderTabs runs, because OrderTabs finds them by name and skips
    // any it cannot find.
    BindFrames();
    BindVideoControls();
    BindAppointment();
    BindButtons();
    OrderTabs();
    // One refresh gives every widget the model's state before the window is first shown.
    Refresh();
}

EditorWindow::~EditorWindow() {
    // Detach runs before the members are destroyed, so the form stops pointing at the file dialog
    // before the dialog goes.
    Detach();
}

void EditorWindow::Detach() {
    // The form's pointer is cleared only while it still points at this window's dialog. Any other
    // value is left alone.
    if (editor_ && editor_->CommonDiaVideo == dialog_.get())
        editor_->CommonDiaVideo = nullptr;
    // With editor_ null, Caption returns an empty title.
    editor_ = nullptr;
    DialogWindow::Detach();
}

void EditorWindow::BindFrames() {
    EditorForm& f = *editor_;
    auto frame = [this](const QString& name, Control& control) {
        auto* box = new QFrame(this);
        box->setFrameShape(QFrame::Box);
        box->setFrameShadow(QFrame::Sunken);
        MarkDecorative(Bind<PlacedBinding>(name, box, control));
    };
    frame(QStringLiteral("Shape1"), f.Shape1);
    frame(QStringLiteral("Shape2"), f.Shape2);
    frame(QStringLiteral("Shape3"), f.Shape3);
    frame(QStringLiteral("Shape4"), f.Shape4);
    frame(QStringLiteral("shptodolist"), f.shptodolist);
    auto label = [this](const QString& name, LabelControl& control) {
        auto* text = new QLabel(this);
        // Plain text, so a label never shows its text as markup.
        text->setTextFormat(Qt::PlainText);
        Bind<LabelBinding>(name, text, control);
    };
    label(QStringLiteral("Label4"), f.Label4);
    label(QStringLiteral("Label5"), f.Label5);
    label(QStringLiteral("Label7"), f.Label7);
    label(QStringLiteral("Label8"), f.Label8);
    label(QStringLiteral("Label9"), f.Label9);
    label(QStringLiteral("AppStartLbl"), f.AppStartLbl);
    label(QStringLiteral("AppEndLbl"), f.AppEndLbl);
    label(QStringLiteral("RecurrenceLbl"), f.RecurrenceLbl);
    label(QStringLiteral("TimesLbl"), f.TimesLbl);
}

void EditorWindow::OrderTabs() {
    // The labels name the boxes they stand by, for screen readers (a list is read by its choice,
    // and labelled by its label).
    const std::pair<const char*, const char*> buddies[] = {
        {"Label4", "HeadingTxt"},          {"Label8", "BodyTxt"},
        {"AppStartLbl", "TimeCombo"},      {"AppEndLbl", "TimeEndCombo"},
        {"RecurrenceLbl", "CmbRecurring"}, {"TimesLbl", "Text1"}};
    for (const auto& [label, box] : buddies) {
        // Only direct children are searched. A pair with either widget missing gets no buddy.
        auto* l = findChild<QLabel*>(QString::fromLatin1(label), Qt::FindDirectChildrenOnly);
        auto* w = findChild<QWidget*>(QString::fromLatin1(box), Qt::FindDirectChildrenOnly);
        if (l && w)
            l->setBuddy(w);
    }
    // This search has no FindDirectChildrenOnly flag, so it finds the slider at any depth.
    if (auto* slider = findChild<QWidget*>(QStringLiteral("PositionSlider")))
        slider->setAccessibleName(QStringLiteral("Clip position"));

    static constexpr const char* kTabOrder[] = {
        "HeadingTxt",    "BodyTxt",      "VidRemChk",    "MemoRemchk",   "AllDayChk",
        "TimeCombo",     "TimeEndCombo", "chkCancelled", "CmbRecurring", "Text1",
        "LoadVidButton", "PlayButton",   "PauseButton",  "StopButton",   "PositionSlider",
        "StartPoint",    "VideoEndBut",  "ClearButton",  "chkLoop",      "chkFullScreen",
        "VidAspectChk",  "cmdSave",      "DeleteButton", "DeleteAllBut", "Closebutton"};
    // Each widget found is chained to the last one found. Example: with PauseButton missing, Tab
    // goes from PlayButton to StopButton.
    QWidget* previous = nullptr;
    for (const char* name : kTabOrder) {
        auto* w = findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!w)
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

void EditorWindow::showEvent(QShowEvent* event) {
    // Not the dialog's own: it takes the keyboard only when it has a text to type in. The first
    // thing to type is the heading; the main video layout has only the ToDo list.
    FormWindow::showEvent(event);
    // The heading is tried before the body. isVisibleTo checks against this window, so it works
    // while the window is still being shown. When neither box is visible, the window is not
    // activated.
    for (const char* name : {"HeadingTxt", "BodyTxt"}) {
        auto* w = findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (w && w->isVisibleTo(this)) {
            activateWindow();
            w->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

void EditorWindow::BindAppointment() {
    EditorForm& f = *editor_;
    Bind<TextBoxBinding>(QStringLiteral("HeadingTxt"), new QLineEdit(this), f.HeadingTxt);
    auto* body = new QPlainTextEdit(this);
    body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus on instead of typing a tab into the body.
    body->setTabChangesFocus(true);
    Bind<TextBoxBinding>(QStringLiteral("BodyTxt"), body, f.BodyTxt);
    Bind<EditableComboBinding>(QStringLiteral("TimeCombo"), new QComboBox(this), f.TimeCombo);
    Bind<EditableComboBinding>(QStringLiteral("TimeEndCombo"), new QComboBox(this), f.TimeEndCombo);
    // The member pointer lets one lambda bind each box, and it tells OnEditorCheckBox which box
    // changed.
    auto check = [this](const QString& name, CheckBoxControl EditorForm::*box) {
        Bind<CheckBoxBinding>(name, new QCheckBox(this), editor_->*box,
                              [box](Program& p) { OnEditorCheckBox(p, box); });
    };
    check(QStringLiteral("AllDayChk"), &EditorForm::AllDayChk);
    check(QStringLiteral("VidRemChk"), &EditorForm::VidRemChk);
    check(QStringLiteral("MemoRemchk"), &EditorForm::MemoRemchk);
    check(QStringLiteral("chkCancelled"), &EditorForm::chkCancelled);
    Bind<ComboBoxBinding>(QStringLiteral("CmbRecurring"), new QComboBox(this), f.CmbRecurring,
                          OnRecurringClick);
    Bind<TextBoxBinding>(QStringLiteral("Text1"), new QLineEdit(this), f.Text1, OnText1Change);
}

void EditorWindow::BindVideoControls() {
    EditorForm& f = *editor_;
    auto button = [this](const QString& name, CommandButtonControl& control, Handler click) {
        Bind<ButtonBinding>(name, new QPushButton(this), control, std::move(click));
    };
    button(QStringLiteral("LoadVidButton"), f.LoadVidButton, OnLoadVideo);
    button(QStringLiteral("PlayButton"), f.PlayButton, OnPlayButton);
    button(QStringLiteral("PauseButton"), f.PauseButton, OnPauseButton);
    button(QStringLiteral("StopButton"), f.StopButton, OnStopButton);
    Bind<RangeSliderBinding>(QStringLiteral("PositionSlider"), new RangeSlider(this),
                             f.PositionSlider, OnPositionSliderScroll);
    button(QStringLiteral("StartPoint"), f.StartPoint, OnStartPoint);
    button(QStringLiteral("VideoEndBut"), f.VideoEndBut, OnEndPoint);
    button(QStringLiteral("ClearButton"), f.ClearButton, OnClearPoints);
    auto check = [this](const QString& name, CheckBoxControl EditorForm::*box) {
        Bind<CheckBoxBinding>(name, new QCheckBox(this), editor_->*box,
                              [box](Program& p) { OnEditorCheckBox(p, box); });
    };
    check(QStringLiteral("chkLoop"), &EditorForm::chkLoop);
    check(QStringLiteral("chkFullScreen"), &EditorForm::chkFullScreen);
    check(QStringLiteral("VidAspectChk"), &EditorForm::VidAspectChk);
}

void EditorWindow::BindButtons() {
    EditorForm& f = *editor_;
    auto button = [this](const QString& name, CommandButtonControl& control, Handler click) {
        Bind<ButtonBinding>(name, new QPushButton(this), control, std::move(click));
    };
    button(QStringLiteral("cmdSave"), f.cmdSave, OnEditorSave);
    button(QStringLiteral("DeleteButton"), f.DeleteButton, OnEditorDelete);
    button(QStringLiteral("DeleteAllBut"), f.DeleteAllBut, OnEditorDeleteAll);
    button(QStringLiteral("Closebutton"), f.Closebutton, OnEditorClose);
}

QString EditorWindow::Caption() const {
    return editor_ ? QString::fromStdString(editor_->Caption) : QString();
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    // The window's close button does what "Close" does.
    event->ignore();
    Run(OnEditorClose);
}

}  // namespace brindle::qt
