/*
 * Keeps a process-wide registered flag and a count of live controls, and exports C-linkage entry
 * points for registering, fetching the class factory and checking whether the library may unload.
 * A static initialiser calls DllRegisterServer when the library loads, so the factory is available
 * from the start. DllGetClassObject hands out the factory only while registered and only for the
 * matching prog id, and the factory's CreateInstance builds a control through CreateControl.
 * ControlMade and ControlGone adjust the count that DllCanUnloadNow reads.
 */
#include <QString>
#include <QWidget>

#include "LiveControls.h"
#include "WidgetSurface.h"
#include "masklib/Maskette.h"
#include "masklib/Registration.h"

namespace masklib {

namespace {

// Changed only by ControlMade and ControlGone. Unloading is allowed only while it is 0.
int liveControls = 0;
bool registered = false;

// The opaque parent pointer is taken to be a QWidget or null; it is cast without a check.
void* CreateInstance(void* parentWidget) {
    return CreateControl(QString::fromLatin1(kProgId), static_cast<QWidget*>(parentWidget));
}

const MasklibClassFactory kFactory = {
    kProgId,         "{5B0E7A61-3C2D-4E8F-9A17-6D4C2B1E9F30}",
    "Maskette",      "_Maskette",
    "__Maskette",    "Appearance",
    &CreateInstance,
};

// Loading the library registers its class.
[[maybe_unused]] const int kRegisteredOnLoad = DllRegisterServer();

}  // namespace

void ControlMade() {
    ++liveControls;
}

void ControlGone() {
    --liveControls;
}

// Any prog id other than kProgId, compared ignoring case, gives nullptr. A null parent makes a
// control whose surface is left unshown.
Maskette* CreateControl(const QString& progId, QWidget* parent) {
    if (progId.compare(QString::fromLatin1(kProgId), Qt::CaseInsensitive) != 0) {
        return nullptr;
    }
    auto* surface = new WidgetSurface(parent);
    auto* control = new Maskette(*surface, surface);
    if (parent != nullptr) {
        surface->show();  // placed controls are visible until the host hides them
    }
    return control;
}

}  // namespace masklib

extern "C" {

int DllRegisterServer(void) {
    masklib::registered = true;
    return 0;
}

int DllUnregisterServer(void) {
    masklib::registered = false;
    return 0;
}

// A null id, an unknown id, or a call after DllUnregisterServer gives nullptr. Otherwise the
// caller receives a pointer to the one static factory, which it does not own.
const MasklibClassFactory* DllGetClassObject(const char* progId) {
    if (!masklib::registered || progId == nullptr ||
        QString::fromUtf8(progId).compare(QString::fromLatin1(masklib::kProgId),
                                          Qt::CaseInsensitive) != 0) {
        return nullptr;
    }
    return &masklib::kFactory;
}

// Returns 1 when no control is alive and 0 otherwise.
int DllCanUnloadNow(void) {
    return masklib::liveControls == 0 ? 1 : 0;
}

}  // extern "C"
