#pragma once

namespace brindle {
struct Form;
}

namespace brindle::qt {

class FormHost;
class FormWindow;

// Makes the real window of a form model, chosen by the model's type; null for a form model that
// has no window of its own. The caller owns the window.
FormWindow* MakeFormWindow(FormHost& host, Form& form);

}  // namespace brindle::qt
