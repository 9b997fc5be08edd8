// Fuzz target: a stored property set as a host gets it. It is read; what was read is written
// and read again and must give the same bytes; it is loaded into a control on the offscreen
// platform, whose shown pixels are made; and what the loaded control saves must load again.

#include <QApplication>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "masklib/Maskette.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "masklib_load: %s\n", what);
    std::abort();
}

std::unique_ptr<QWidget> NewControl(masklib::Maskette*& control) {
    control = masklib::CreateControl(QString::fromLatin1(masklib::kProgId), nullptr);
    return std::unique_ptr<QWidget>(control->Widget());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "masklib_load";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);  // made once, never destroyed
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    masklib::PropertySet set;
    try {
        set = masklib::PropertySet::FromBytes(bytes);
    } catch (const masklib::Error&) {
        return 0;
    }
    const QByteArray written = set.ToBytes();
    try {
        if (masklib::PropertySet::FromBytes(written).ToBytes() != written) {
            Fail("a set read and written back reads differently");
        }
    } catch (const masklib::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Fail("a set read and written back cannot be read");
    }

    masklib::Maskette* control = nullptr;
    const std::unique_ptr<QWidget> widget = NewControl(control);
    try {
        masklib::LoadControl(*control, set);
    } catch (const masklib::Error&) {
        return 0;
    }
    const QImage shown = control->GetSurface().Render();
    (void)shown;
    const QByteArray saved = masklib::SaveControl(*control).ToBytes();
    masklib::Maskette* again = nullptr;
    const std::unique_ptr<QWidget> againWidget = NewControl(again);
    try {
        masklib::LoadControl(*again, saved);
    } catch (const masklib::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Fail("what a loaded control saves cannot be loaded");
    }
    return 0;
}
