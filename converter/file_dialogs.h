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
    QString folder;          // where the dialog starts; empty: the current folder
    QString proposed;        // the file name proposed, or empty
    bool all_files = false;  // "All files (*)" offered after the filter
};

// Asks for a file; returns its path, or an empty string when the user cancels.
using FileChooser = std::function<QString(QWidget* parent, const FileDialogRequest& request)>;

// The standard dialog: the filter selected; no question before overwriting a file (the
// window asks its own); "*.*" lists every file, also names without a dot.
QString show_file_dialog(QWidget* parent, const FileDialogRequest& request);

}  // namespace korvane
