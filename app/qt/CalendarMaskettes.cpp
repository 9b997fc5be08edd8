/*
 * Makes the Maskettes of a calendar window through the library's factory, names each widget after
 * its instance and loads its stored state from the window's design file. A failed creation throws
 * out of the constructor, while a design file that cannot be opened or loaded is passed to
 * `report` and the control is kept as made.
 */
#include "qt/CalendarMaskettes.h"

#include <QFile>
#include <QWidget>

#include "masklib/Maskette.h"

namespace brindle::qt {

namespace {

masklib::Maskette* Restore(QWidget* window, const QString& folder, const std::string& form,
                           const QString& instance,
                           const std::function<void(const std::string&)>& report) {
    masklib::Maskette* control =
        masklib::CreateControl(QString::fromLatin1(masklib::kProgId), window);
    // A null from the factory becomes an exception, so the constructor never returns with a null
    // member.
    if (!control)
        throw std::runtime_error("The picture control library cannot make a Maskette.");
    control->Widget()->setObjectName(instance);
    // For example, form "Calendar" and instance "ImgYearPos2" give
    // "<folder>/design/Calendar.ImgYearPos2.ctl".
    const QString path = folder + QStringLiteral("/design/") + QString::fromStdString(form) + '.' +
                         instance + ".ctl";
    QFile file(path);
    // Open and load failures share one catch, so one bad file costs only that control's picture.
    try {
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("cannot open it: " + file.errorString().toStdString());
        }
        masklib::LoadControl(*control, file.readAll());
    } catch (const std::exception& e) {
        report("Brindle cannot read the design data \"" + path.toStdString() + "\" (" + e.what() +
               "). The calendar window is shown without that picture.");
    }
    return control;
}

}  // namespace

CalendarMaskettes::CalendarMaskettes(QWidget* window, const QString& programFolder,
                                     const std::string& formName,
                                     const std::function<void(const std::string&)>& report) {
    TransPictureCtl1 =
        Restore(window, programFolder, formName, QStringLiteral("TransPictureCtl1"), report);
    for (int i = 0; i < 4; ++i) {
        ImgYearPos[i] =
            Restore(window, programFolder, formName, QStringLiteral("ImgYearPos%1").arg(i), report);
    }
    ImgDayIndicator =
        Restore(window, programFolder, formName, QStringLiteral("ImgDayIndicator"), report);
}

}  // namespace brindle::qt
