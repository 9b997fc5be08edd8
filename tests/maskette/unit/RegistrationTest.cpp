// Finding and creating the control the way a host that does not link the library does.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "Support.h"
#include "masklib/Registration.h"

TEST(Registration, AHostFindsCreatesAndReleasesTheClassByProgId) {
    masklib_test::EnsureApp();
    // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here with
    // dlerror's text.
    void* lib = dlopen(MASKLIB_FILE, RTLD_NOW);
    ASSERT_NE(lib, nullptr) << dlerror();
    const auto getClass = reinterpret_cast<const MasklibClassFactory* (*)(const char*)>(
        dlsym(lib, "DllGetClassObject"));
    const auto canUnload = reinterpret_cast<int (*)()>(dlsym(lib, "DllCanUnloadNow"));
    const auto reg = reinterpret_cast<int (*)()>(dlsym(lib, "DllRegisterServer"));
    const auto unreg = reinterpret_cast<int (*)()>(dlsym(lib, "DllUnregisterServer"));
    ASSERT_TRUE(getClass && canUnload && reg && unreg);

    // Looked up by a lower-case ProgId: the class is registered as the library loads, and lookup
    // ignores case.
    const MasklibClassFactory* factory = getClass("masklib.maskette");
    ASSERT_NE(factory, nullptr) << "registered on load";
    EXPECT_STREQ(factory->ClassName, "Maskette");
    EXPECT_STREQ(factory->DefaultInterface, "_Maskette");
    EXPECT_STREQ(factory->EventInterface, "__Maskette");
    EXPECT_EQ(getClass("Masklib.Other"), nullptr);
    EXPECT_EQ(masklib::CreateControl("Masklib.Other", nullptr), nullptr);

    {
        auto window = std::make_unique<QWidget>();
        // The factory makes the control a child of window; canUnload stays 0 while it lives.
        auto* control = static_cast<masklib::Maskette*>(factory->CreateInstance(window.get()));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Widget()->parentWidget(), window.get());
        EXPECT_EQ(canUnload(), 0);
    }  // released with its window
    // Destroying the window released the control, so the library may now unload.
    EXPECT_EQ(canUnload(), 1);

    // Unregistering hides the class from lookup until it is registered again; both calls return 0
    // here.
    EXPECT_EQ(unreg(), 0);
    EXPECT_EQ(getClass("Masklib.Maskette"), nullptr);
    EXPECT_EQ(reg(), 0);
    EXPECT_NE(getClass("Masklib.Maskette"), nullptr);
    dlclose(lib);
}

TEST(Registration, TheSharedLibraryExportsItsApiOnly) {
    void* lib = dlopen(MASKLIB_FILE, RTLD_NOW);
    ASSERT_NE(lib, nullptr) << dlerror();
    // Public: the entry points and the C++ API.
    for (const char* name : {"DllGetClassObject", "_ZN7masklib13CreateControlERK7QStringP7QWidget",
                             "_ZN7masklib11PropertySet9FromBytesERK10QByteArray"}) {
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    }
    // Internal: the live-control counter, the hidden canvas, the value reader.
    for (const char* name : {"_ZN7masklib11ControlMadeEv", "_ZN7masklib6Canvas8SetWidthEf",
                             "_ZN7masklib9ReadValueERNS_10ByteSourceEtRK7QString"}) {
        EXPECT_EQ(dlsym(lib, name), nullptr) << name;
    }
    dlclose(lib);
}
