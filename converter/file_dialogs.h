// The open and save file dialogs of the four file commands.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace korvane {

struct FileDialogRequest {
    QString title;   // "Open Text"
    QString filter;  // "Text Files (*.txt)"
    bool save = false;
    QString folder;  // where the dialog starts; empty: the current folder
};

// Asks for a file; returns its path, or an empty string when the user cancels.
using FileChooser = std::function<QString(QWidget* parent, const FileDialogRequest& request)>;

// The standard dialog: one filter, selected; no question before overwriting a file;
// "*.*" lists every file, also names without a dot.
QString show_file_dialog(QWidget* parent, const FileDialogRequest& request);

}  // namespace korvane
