/*
 * Adds a factory to Qt's accessibility that builds interfaces for three kinds of widget. Form
 * windows get a child list that skips decorative widgets, separate windows and menus. Option
 * buttons report their checked state and are named without the access-key "&". Plain QWidgets that
 * carry a role property are read as that role. The role and the decorative mark are dynamic
 * properties, and a press action is a child object, so all of them live and die with the widget. A
 * screen reader's press clicks a click area, or runs the stored press action from the event loop.
 */
#include "qt/Accessibility.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "qt/FormParts.h"
#include "qt/FormWindow.h"

namespace brindle::qt {

namespace {

constexpr const char* kRoleProperty = "brindleAccessibleRole";
constexpr const char* kDecorativeProperty = "brindleDecorative";

// A caption as read aloud: without the "&" of its access key ("&&" is a real "&").
QString WithoutAccessKey(const QString& caption) {
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

// A form window: its children without the decorative ones.
class WindowAccessible : public QAccessibleWidget {
  public:
    WindowAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    // A window shown modally says so: a reader keeps to it until it is answered.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Reported from isModal, so it holds only while the window is actually shown modally.
        s.modal = widget()->isModal();
        return s;
    }

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        // The list is rebuilt on every call, and child and indexOfChild use the same filter, so an
        // index from one always matches the other.
        const QList<QWidget*> all = Children();
        if (index < 0 || index >= all.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(all.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

  private:
    QList<QWidget*> Children() const {
        QList<QWidget*> shown;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Dialogs parented to this window, menus and marked widgets are each skipped; every
            // other child widget is listed in creation order.
            if (w && !w->isWindow() && !qobject_cast<QMenu*>(w) && !IsDecorative(w))
                shown.append(w);
        }
        return shown;
    }
};

// An option button, which the form model keeps out of Qt's own grouping.
class RadioAccessible : public QAccessibleWidget {
  public:
    explicit RadioAccessible(QRadioButton* b) : QAccessibleWidget(b, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        // Used only when no accessible name was set explicitly.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return WithoutAccessKey(Button()->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // The buttons are not auto-exclusive, so checkable and checked are stated here from the
        // widget's own check.
        s.checkable = true;
        s.checked = Button()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString& action) override {
        // A press on a disabled button does nothing.
        if (action == QAccessibleActionInterface::pressAction() && Button()->isEnabled())
            Button()->click();
    }

  private:
    QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
};

// What pressing a widget through the screen reader does, kept as the widget's child.
class PressAction : public QObject {
  public:
    PressAction(QWidget* widget, std::function<void()> press)
        : QObject(widget), press_(std::move(press)) {}
    void Run() {
        // The timer's context is this object, so a press whose widget is deleted before the event
        // loop gets to it is dropped.
        QTimer::singleShot(0, this, [this] { press_(); });
    }

  private:
    std::function<void()> press_;
};

PressAction* PressOf(QWidget* widget) {
    // PressAction has no Q_OBJECT, so it is found with dynamic_cast rather than qobject_cast.
    // SetAccessiblePress leaves at most one such child.
    for (QObject* o : widget->children()) {
        if (auto* press = dynamic_cast<PressAction*>(o))
            return press;
    }
    return nullptr;
}

// A widget with a role of its own; a click area among them is pressed as a left click, another
// widget by the press action it was given.
class RoleAccessible : public QAccessibleWidget {
  public:
    RoleAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    // A click area with the day focus's frame holds the keyboard's focus for a screen reader.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (auto* area = qobject_cast<ClickArea*>(widget())) {
            s.focusable = true;
            // Focused requires the window to be active as well; selected follows the focus frame
            // alone.
            s.focused = area->HasFocusFrame() && area->window()->isActiveWindow();
            s.selectable = true;
            s.selected = area->HasFocusFrame();
        }
        return s;
    }
    QStringList actionNames() const override {
        if (qobject_cast<ClickArea*>(widget()) || PressOf(widget()))
            return {QAccessibleActionInterface::pressAction()};
        return QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        auto* area = qobject_cast<ClickArea*>(widget());
        PressAction* press = PressOf(widget());
        // Other actions, and any action on a disabled widget, go to Qt's default.
        if (action != QAccessibleActionInterface::pressAction() || !widget()->isEnabled())
            QAccessibleWidget::doAction(action);
        else if (area)
            area->Press();
        else if (press)
            press->Run();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // Returning null lets Qt fall back to its own interfaces.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (className == QLatin1String("QRadioButton"))
        return new RadioAccessible(static_cast<QRadioButton*>(w));
    if (className == QLatin1String("brindle::qt::FormWindow")) {
        // Dialog-type windows read as dialogs, all others as windows.
        const bool dialog = w->windowType() == Qt::Dialog;
        return new WindowAccessible(w, dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    if (className == QLatin1String("QWidget")) {
        // The property is invalid when no role was set, so a plain QWidget without one falls
        // through to Qt's default.
        const QVariant role = w->property(kRoleProperty);
        if (role.isValid())
            return new RoleAccessible(w, static_cast<QAccessible::Role>(role.toInt()));
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    // A static local is initialised only once, so the factory is installed on the first call
    // alone.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void SetAccessiblePress(QWidget* widget, std::function<void()> press) {
    // The old action is deleted first so that PressOf finds the new one; deleting null does
    // nothing when there was none.
    delete PressOf(widget);
    new PressAction(widget, std::move(press));
}

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

void MarkDecorative(QWidget* widget) {
    widget->setProperty(kDecorativeProperty, true);
}

bool IsDecorative(const QWidget* widget) {
    return widget->property(kDecorativeProperty).toBool();
}

}  // namespace brindle::qt
