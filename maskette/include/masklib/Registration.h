#pragma once

// How a host finds and creates the library's control without linking against it: the four
// standard entry points of a self-registering control library, as plain C functions of the
// shared library (dlopen the library, dlsym the names).
//
//   DllRegisterServer    adds the library's class to the process's class table. It runs by
//                        itself when the library is loaded; calling it again does no harm.
//                        Returns 0.
//   DllUnregisterServer  takes the class out of the table again. Returns 0.
//   DllGetClassObject    the class factory for a ProgID ("Masklib.Maskette", any case), or
//                        null when that class is not registered.
//   DllCanUnloadNow      1 when no control made by the library is alive (the host may dlclose
//                        it), else 0.

#include <cstdint>

#include "masklib/Export.h"

extern "C" {

struct MasklibClassFactory {
    const char* ProgId;            // "Masklib.Maskette"
    const char* ClassId;           // the class identifier, {...} form
    const char* ClassName;         // "Maskette"
    const char* DefaultInterface;  // "_Maskette"
    const char* EventInterface;    // "__Maskette"
    const char* Enumeration;       // "Appearance": None = 0, Flat = 1
    // Creates a control on a new widget, child of `parentWidget` (a QWidget*, may be null).
    // Returns the masklib::Maskette*.
    void* (*CreateInstance)(void* parentWidget);
};

MASKLIB_EXPORT int DllRegisterServer(void);
MASKLIB_EXPORT int DllUnregisterServer(void);
MASKLIB_EXPORT const MasklibClassFactory* DllGetClassObject(const char* progId);
MASKLIB_EXPORT int DllCanUnloadNow(void);

}  // extern "C"
