// Korvane's main window: the toolbar, the path field, the text view and the menus,
// and the commands they run.
#pragma once

#include <QFutureWatcher>
#include <QMainWindow>
#include <functional>
#include <string>

#include "converter/file_dialogs.h"
#include "converter/view_rows.h"

class QAction;
class QLineEdit;
class QToolBar;

namespace korvane {

class TextView;

class frmMain : public QMainWindow {
    Q_OBJECT

  public:
    explicit frmMain(QWidget* parent = nullptr);

    // The file procedures. Each ends with commandFinished; on success the path field
    // shows path, on failure the view is unchanged and report_failure is told why.
    // The two that fill the view read the file on a worker thread.
    void LoadText(const QString& path);
    void SaveText(const QString& path);
    void BinaryToText(const QString& path);
    void TextToBinary(const QString& path);

    // Asks for the file of a file command; tests put their own in its place.
    FileChooser CommonDialog1 = show_file_dialog;

    // Shows why a command failed; by default a message box.
    std::function<void(const QString& message)> report_failure;

  signals:
    void commandFinished(bool ok);

  private:
    // What a worker hands back: the rows, or why the file could not be read.
    struct Loaded {
        DisplayRows rows;
        QString failure;
    };

    struct FileCommand;
    static const FileCommand kFileCommands[4];

    void build_actions();
    void build_menus();
    void build_toolbar();
    void build_view();

    void run_file_command(const FileCommand& command);
    void start_loading(const QString& path, DisplayRows (*read)(const QString&));
    void finish_loading();
    // Writes the view's text to path: encode turns each piece into bytes, finish adds
    // the last ones.
    void save_view(const QString& path,
                   const std::function<void(QStringView piece, std::string& bytes)>& encode,
                   const std::function<void(std::string& bytes)>& finish);
    void finish_command(bool ok, const QString& path, const QString& failure);
    void set_busy(bool busy);
    // True while a file is being read into the view.
    bool busy() const { return loading_.isRunning(); }

    QAction* mnuFileOpenTextFile = nullptr;
    QAction* mnuFileOpenBinaryFile = nullptr;
    QAction* mnuFileSaveTextFile = nullptr;
    QAction* mnuFileSaveBinaryFile = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuEditClear = nullptr;
    QAction* mnuHelpContact = nullptr;
    QAction* mnuHelpAbout = nullptr;

    QToolBar* Toolbar1 = nullptr;
    QLineEdit* txtPath = nullptr;
    TextView* TextBox = nullptr;

    QFutureWatcher<Loaded> loading_;
    QString loading_path_;
};

}  // namespace korvane
