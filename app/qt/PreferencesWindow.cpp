/*
 * Builds the preferences dialog from its form model: two framed groups of option buttons, a label,
 * three check boxes and three command buttons, each declared through Bind with the handler its
 * click runs. The refresh at the end of the constructor fills in the captions, and the check boxes
 * then copy the label's text as their accessible description. Detach clears prefs_ before the base
 * detaches, so Caption is empty once the model is gone. The window's close button runs the Cancel
 * handler instead of closing the window.
 */
#include "qt/PreferencesWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "events/Preferences.h"
#include "preferences/PreferencesForm.h"

namespace brindle::qt {

namespace {

// A frame: shows Caption around the controls made inside it.
class FrameBinding : public PlacedBinding {
  public:
    FrameBinding(FormWindow& window, QGroupBox* box, const FrameControl& control)
        : PlacedBinding(window, box, control), box_(box), frame_(control) {}
    // Placement comes from the base. The title is set only when it differs from what the group box
    // already shows.
    void Refresh() override {
        PlacedBinding::Refresh();
        const QString caption = QString::fromStdString(frame_.Caption);
        if (box_->title() != caption)
            box_->setTitle(caption);
    }

  private:
    QGroupBox* box_;
    const FrameControl& frame_;
};

}  // namespace

PreferencesWindow::PreferencesWindow(FormHost& host, PreferencesForm& form)
    : DialogWindow(host, form, true), prefs_(&form) {
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    PreferencesForm& f = form;

    // Radio buttons whose parent is a group box are exclusive within that box, so the screen sizes
    // and the snooze choices form two separate groups.
    auto* sizes = Bind<FrameBinding>(QStringLiteral("Frame1"), new QGroupBox(this), f.Frame1);
    for (int i = 0; i < 3; ++i)
        Bind<OptionButtonBinding>(QStringLiteral("OptScreenSize%1").arg(i), new QRadioButton(sizes),
                                  f.OptScreenSize[i]);
    auto* snooze = Bind<FrameBinding>(QStringLiteral("Frame2"), new QGroupBox(this), f.Frame2);
    // Each snooze option captures its own index, 0 to 3, for OnSnoozeOption. The screen size
    // options run no handler.
    for (int i = 0; i < 4; ++i)
        Bind<OptionButtonBinding>(QStringLiteral("OptSnooze%1").arg(i), new QRadioButton(snooze),
                                  f.OptSnooze[i], [i](Program& p) { OnSnoozeOption(p, i); });

    auto* screens = new QLabel(this);
    screens->setTextFormat(Qt::PlainText);
    Bind<LabelBinding>(QStringLiteral("Label1"), screens, f.Label1);
    auto* genVideo = Bind<CheckBoxBinding>(QStringLiteral("chkGenVideo"), new QCheckBox(this),
                                           f.chkGenVideo, OnAutoReturnClick);
    auto* toDo = Bind<CheckBoxBinding>(QStringLiteral("chkToDoScreen"), new QCheckBox(this),
                                       f.chkToDoScreen, OnToDoScreenClick);
    auto* memo = Bind<CheckBoxBinding>(QStringLiteral("chkMemoScreen"), new QCheckBox(this),
                                       f.chkMemoScreen, OnEventScreenClick);

    Bind<ButtonBinding>(QStringLiteral("Enter"), new QPushButton(this), f.Enter,
                        OnPreferencesEnter);
    Bind<ButtonBinding>(QStringLiteral("Command1"), new QPushButton(this), f.Command1,
                        OnPreferencesCancel);
    Bind<ButtonBinding>(QStringLiteral("CloseAll"), new QPushButton(this), f.CloseAll,
                        OnPreferencesExit);
    // This must run before the descriptions below are copied, because they read the label's text
    // as this refresh sets it.
    Refresh();
    // The label over the check boxes says what they are about: a screen reader reads it with each.
    for (QCheckBox* box : {genVideo, toDo, memo})
        box->setAccessibleDescription(screens->text());
}

PreferencesWindow::~PreferencesWindow() {
    // Detach goes through this class's override, so prefs_ is cleared as well as the base's form
    // pointer.
    Detach();
}

void PreferencesWindow::Detach() {
    prefs_ = nullptr;
    DialogWindow::Detach();
}

QString PreferencesWindow::Caption() const {
    return prefs_ ? QString::fromStdString(prefs_->Caption) : QString();
}

void PreferencesWindow::closeEvent(QCloseEvent* event) {
    // The window's close button does what "Cancel" does.
    event->ignore();
    Run(OnPreferencesCancel);
}

}  // namespace brindle::qt
