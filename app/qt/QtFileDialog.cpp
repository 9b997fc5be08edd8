/*
 * Shows the editor's open dialog for one existing file. It starts in the current clip's folder or
 * a fallback, and offers the caller's filters in Qt's form. beforeModal_ runs before the dialog's
 * loop starts. The dialog lives on the heap under a QPointer, so a deletion during the loop is
 * noticed.
 */
#include "qt/QtFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace brindle::qt {

QStringList QtFileDialog::NameFilters(const std::vector<Filter>& filters) {
    QStringList list;
    for (const Filter& f : filters) {
        // Example: Description "mpg" with Patterns "*.mpg" gives "mpg (*.mpg)".
        list << QStringLiteral("%1 (%2)").arg(QString::fromStdString(f.Description),
                                              QString::fromStdString(f.Patterns));
    }
    return list;
}

QString QtFileDialog::StartFolder(const std::string& current) {
    if (!current.empty()) {
        // A current file that has gone still yields its folder, as long as that folder exists.
        const QDir folder = QFileInfo(QString::fromStdString(current)).absoluteDir();
        if (folder.exists())
            return folder.absolutePath();
    }
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (!videos.isEmpty() && QDir(videos).exists())
        return videos;
    return QDir::homePath();
}

std::optional<std::string> QtFileDialog::ShowOpen(const std::vector<Filter>& filters,
                                                  const std::string& current) {
    if (beforeModal_)
        beforeModal_();
    // Held by a guard: anything that closes the program's windows meanwhile cannot delete it
    // under its own loop, and nothing of this object is used once the loop has ended.
    QPointer<QFileDialog> dialog = new QFileDialog(nullptr, QStringLiteral("Open"));
    dialog->setObjectName(QStringLiteral("CommonDiaVideo"));
    dialog->setWindowRole(QStringLiteral("CommonDiaVideo"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setDirectory(StartFolder(current));
    // Room for the detail view's name, size, type and date columns.
    dialog->setViewMode(QFileDialog::Detail);
    // At least 760 by 480, or larger when the dialog's own size hint asks for more.
    dialog->resize(dialog->sizeHint().expandedTo(QSize(760, 480)));
    const QStringList names = NameFilters(filters);
    dialog->setNameFilters(names);
    // The first filter is preselected; with no filters, none is set.
    if (!names.isEmpty())
        dialog->selectNameFilter(names.first());
    const int result = dialog->exec();
    // The dialog was deleted during its loop, which counts as cancelled.
    if (!dialog)
        return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    // The selection is copied out before the delete, and nothing of the dialog is used afterwards.
    delete dialog.data();
    if (result != QDialog::Accepted || chosen.isEmpty())
        return std::nullopt;
    return chosen.first().toStdString();
}

}  // namespace brindle::qt
