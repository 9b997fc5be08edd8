/*
 * Picks the window class for a form model by the model's exact dynamic type. Find walks a static
 * table of type_index rows, and MakeFormWindow calls the matching row's factory, which downcasts
 * the form and constructs that window; a form type with no row gets null.
 */
#include "qt/FormWindows.h"

#include <typeindex>
#include <typeinfo>

#include "about/AboutForm.h"
#include "calendar/CalendarForm.h"
#include "editor/EditorForm.h"
#include "preferences/PreferencesForm.h"
#include "qt/AboutWindow.h"
#include "qt/CalendarWindowWidget.h"
#include "qt/EditorWindow.h"
#include "qt/InfoScreenWindows.h"
#include "qt/MemoWindow.h"
#include "qt/PreferencesWindow.h"
#include "reminders/InfoScreens.h"
#include "reminders/Memo.h"

namespace brindle::qt {

namespace {

template <class Model, class Window>
FormWindow* Make(FormHost& host, Form& form) {
    // The static_cast is sound only because Find matched the row on the object's exact type.
    return new Window(host, static_cast<Model&>(form));
}

struct Entry {
    std::type_index model;
    FormWindow* (*make)(FormHost&, Form&);
};

// One row per form model type and the window class that shows it.
const Entry* Find(const Form& form) {
    // Built once, on the first call.
    static const Entry table[] = {
        {typeid(CalendarForm), Make<CalendarForm, CalendarWindowWidget>},
        {typeid(EditorForm), Make<EditorForm, EditorWindow>},
        {typeid(ToDoForm), Make<ToDoForm, ToDoWindow>},
        {typeid(EventDisplayForm), Make<EventDisplayForm, EventDisplayWindow>},
        {typeid(PreferencesForm), Make<PreferencesForm, PreferencesWindow>},
        {typeid(AboutForm), Make<AboutForm, AboutWindow>},
        {typeid(MemoForm), Make<MemoForm, MemoWindow>},
    };
    for (const Entry& entry : table) {
        // typeid of the object itself, so a subclass of a listed model matches no row and gets
        // null.
        if (entry.model == typeid(form))
            return &entry;
    }
    return nullptr;
}

}  // namespace

FormWindow* MakeFormWindow(FormHost& host, Form& form) {
    const Entry* entry = Find(form);
    return entry ? entry->make(host, form) : nullptr;
}

}  // namespace brindle::qt
