#pragma once

class QCoreApplication;

namespace brindle::qt {

// Loads the toolkit's own translations for the user's language (QLocale's default), so that the
// standard dialogs and buttons the program borrows (message box buttons, the file dialog) speak
// it; the program's own texts are not translated. Tells whether a translation was found (none is
// needed for English).
bool LoadToolkitTranslations(QCoreApplication& app);

}  // namespace brindle::qt
