#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Form.h"

namespace brindle {

// The platform's side of the forms: told when a form model is loaded, shown or unloaded, so it
// can create, show or destroy the real window for it.
class FormsObserver {
  public:
    virtual ~FormsObserver() = default;
    virtual void FormLoaded(Form& form) = 0;
    virtual void FormShown(Form& form) = 0;
    virtual void FormUnloaded(Form& form) = 0;
};

// The loaded forms of the program, by name. Unloading runs the form's unload steps and removes it
// from the loaded set at once; the model itself lives on until Collect(), which the event loop
// calls after each event, so a handler that closes its own window can still return.
class Forms {
  public:
    void SetObserver(FormsObserver* observer) { observer_ = observer; }

    // Adds a newly made form to the loaded set and tells the platform. Returns the form.
    template <class T>
    T& Load(std::unique_ptr<T> form) {
        T& ref = *form;
        loaded_.push_back(std::move(form));
        if (observer_)
            observer_->FormLoaded(ref);
        return ref;
    }

    Form* Find(const std::string& name) const;
    // The loaded form of that name as its own type; null when none is loaded or it is another
    // kind of form.
    template <class T>
    T* Find(const std::string& name) const {
        return dynamic_cast<T*>(Find(name));
    }
    bool IsLoaded(const std::string& name) const { return Find(name) != nullptr; }
    std::vector<std::string> LoadedNames() const;
    bool NoneLoaded() const { return loaded_.empty(); }

    void Show(Form& form, bool modal = false);
    void Hide(Form& form);
    // Runs the form's unload steps and takes it out of the loaded set. Unknown names are ignored.
    void Unload(const std::string& name);
    void Collect() { unloaded_.clear(); }

  private:
    FormsObserver* observer_ = nullptr;
    std::vector<std::unique_ptr<Form>> loaded_;
    std::vector<std::unique_ptr<Form>> unloaded_;
};

}  // namespace brindle
