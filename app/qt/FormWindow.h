#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "qt/Bindings.h"
#include "qt/FormHost.h"

namespace brindle {
struct Form;
}

namespace brindle::qt {

// A model whose own equality compares all of it, so a copy tells whether it changed. A model
// that inherits its equality from its base would compare only the base's part.
template <class M>
concept ComparedWhole = std::copyable<M> && requires {
    &M::operator==;
} &&(std::is_same_v<decltype(&M::operator==), bool (M::*)(const M&) const> ||
     std::is_same_v<decltype(&M::operator==), bool (M::*)(const M&) const noexcept>);

// The real window of a form model. Each control is declared once, as a binding of its model
// control, its widget and its handlers (see Bind); a refresh is one pass over the bindings with
// each widget's own signals blocked, then the window's placement and visibility. What the user
// does runs the bound handler through the host, as one event.
//
// The window carries the form's name as its object name and X11 window role, each control its
// control's name as object name; what a screen reader says of them is what a person would (the
// window's title, the captions: see Accessibility.h). Return presses the window's default button
// and Escape its cancel button, as the form model marks them.
class FormWindow : public QWidget {
    Q_OBJECT
  public:
    FormWindow(FormHost& host, Form& form, Qt::WindowFlags flags = Qt::Window);
    ~FormWindow() override;

    // The form model; null once detached.
    Form* form() const { return form_; }
    FormHost& host() const { return host_; }

    // Model -> widgets. Never runs a handler.
    void Refresh();
    // The form model is going away: from now on nothing is read of it or run for it.
    virtual void Detach();
    // Runs `handler` as one event of the program, while the window still has its form.
    void Run(const Handler& handler);

    // Declares a control: names `widget` after the control and keeps a binding of kind B made
    // from (*this, widget, model, args...). Bindings refresh in the order they are declared, each
    // only when its model changed (see Binding::Update).
    template <class B, class W, class M, class... Args>
    W* Bind(const QString& name, W* widget, M& model, Args&&... args) {
        B* binding = new B(*this, widget, model, std::forward<Args>(args)...);
        bindings_.emplace_back(binding);
        if constexpr (ComparedWhole<std::remove_const_t<M>>)
            binding->Watch(model);
        NameControl(binding->Widget(), name);
        return widget;
    }

    // The bindings of kind B, in declaration order.
    template <class B>
    std::vector<B*> BindingsOf() const {
        std::vector<B*> found;
        for (const auto& b : bindings_) {
            if (auto* one = dynamic_cast<B*>(b.get()))
                found.push_back(one);
        }
        return found;
    }

  protected:
    // Window-level state other than placement and visibility (a shape, say); runs after the
    // bindings on every refresh.
    virtual void RefreshWindow() {}
    // The window's placement, state and visibility from its form model; runs last on every
    // refresh. A window that can cover the screen places itself there.
    virtual void PlaceWindow();
    // Before the window is shown: modal as its form asks and, when `overCalendar`, kept over the
    // calendar window (its transient parent). Once shown it stays as it was.
    void SetModality(bool overCalendar);
    // Cuts the window to the pixels of `picture` that are not `maskColor` (RGB) while `cut`;
    // shows it whole otherwise. The same picture and choice again change nothing.
    void CutToMaskColour(bool cut, const QImage& picture, std::uint32_t maskColor);
    // Paints `picture` as the window's background (from a paintEvent). On a see-through window
    // only inside its outline: the pixels outside stay transparent, whatever colour the picture
    // has there.
    void PaintPicture(const QImage& picture);
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    static void NameControl(QObject* control, const QString& name);

    FormHost& host_;
    Form* form_;
    std::vector<std::unique_ptr<Binding>> bindings_;
    // The picture and mask colour the window is cut to; a new window is whole.
    bool cut_ = false;
    qint64 cutPicture_ = 0;
    std::uint32_t cutColor_ = 0;
};

}  // namespace brindle::qt
