/*
 * Keeps loaded forms in load order and finds them by a linear search on name. Unload moves a
 * form's owner into unloaded_, so the model outlives its removal until Collect.
 */
#include "platform/Forms.h"

#include <algorithm>

namespace brindle {

Form* Forms::Find(const std::string& name) const {
    for (const auto& f : loaded_) {
        if (f->Name == name)
            return f.get();
    }
    return nullptr;
}

// A copy, so a caller may unload forms while walking it.
std::vector<std::string> Forms::LoadedNames() const {
    std::vector<std::string> names;
    names.reserve(loaded_.size());
    for (const auto& f : loaded_)
        names.push_back(f->Name);
    return names;
}

void Forms::Show(Form& form, bool modal) {
    form.Visible = true;
    form.Modal = modal;
    if (observer_)
        observer_->FormShown(form);
}

void Forms::Hide(Form& form) {
    form.Visible = false;
    if (observer_)
        observer_->FormShown(form);
}

void Forms::Unload(const std::string& name) {
    auto it = std::find_if(loaded_.begin(), loaded_.end(),
                           [&](const auto& f) { return f->Name == name; });
    if (it == loaded_.end())
        return;
    // Taken out before OnUnload runs, so unload steps that load or unload forms cannot disturb it
    // and no longer find it.
    std::unique_ptr<Form> form = std::move(*it);
    loaded_.erase(it);
    if (form->OnUnload)
        form->OnUnload();
    form->Visible = false;
    if (observer_)
        observer_->FormUnloaded(*form);
    unloaded_.push_back(std::move(form));
}

}  // namespace brindle
