#include "converter/file_dialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>

namespace korvane {

QString show_file_dialog(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, request.title);
    // Qt's own dialog, so that the settings below hold on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
    QStringList filters{request.filter};
    if (request.all_files) filters << QStringLiteral("All files (*)");
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(request.filter);
    if (!request.proposed.isEmpty()) dialog.selectFile(request.proposed);
    if (request.filter.contains(QStringLiteral("(*.*)"))) {
        // The pattern means every file; Qt's would need a dot in the name.
        if (auto* model = dialog.findChild<QFileSystemModel*>()) {
            model->setNameFilters({QStringLiteral("*")});
        }
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace korvane
