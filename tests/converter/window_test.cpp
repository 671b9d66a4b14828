// The window under Qt's offscreen platform.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <fstream>

#include "bit_text/bit_conversion.h"
#include "converter/frm_main.h"
#include "converter/help_dialogs.h"
#include "converter/text_buffer.h"
#include "converter/text_view.h"
#include "converter/theme.h"
#include "converter/view_loading.h"
#include "disk_faults.h"
#include "gtest/gtest.h"
#include "temp_folder.h"

namespace korvane {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// The text the view should show for a file opened as binary, worked out without the window. 0x05
// gives 00000101.
std::string bits_of(const std::string& bytes) {
    std::string out;
    quarvel::append_bits(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), out);
    return out;
}

// A window whose file dialogs and message boxes are replaced by recorders.
class Window : public ::testing::Test {
  protected:
    // The hooks are set before a command can run. A real dialog would wait for a user and hold up
    // the test.
    Window() {
        // Hands back whatever answer holds at that moment. It is empty by default, which the
        // window takes as a cancelled dialog.
        window.CommonDialog1 = [this](QWidget*, const FileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        };
        window.report_failure = [this](const QString& message) { failures.push_back(message); };
        window.confirm = [this](const QString& question) {
            questions.push_back(question);
            return confirm_answer;
        };
        // Goes into the same list as the questions of confirm, so the order and number of all
        // questions can be checked together.
        window.ask_save_changes = [this](const QString& question) {
            questions.push_back(question);
            return save_answer;
        };
        window.show();
    }

    // Gives null for a name the window does not have, and run uses the result without a check.
    QAction* action(const char* name) { return window.findChild<QAction*>(name); }
    TextView* view() { return window.findChild<TextView*>("TextBox"); }
    QLineEdit* path_field() { return window.findChild<QLineEdit*>("txtPath"); }

    // Runs the command of action with the dialog answering file; waits for it to end.
    bool run(const char* name, const std::string& file) {
        answer = QString::fromStdString(file);
        // The spy must exist before the trigger, because a command that is refused may end while
        // trigger() is still running.
        QSignalSpy finished(&window, &frmMain::commandFinished);
        action(name)->trigger();
        // Waits only when the signal has not come yet, as a second one would not follow. A
        // cancelled dialog sends none at all, so tests of a cancel trigger the action themselves
        // and don't call run.
        if (finished.isEmpty() && !finished.wait(10000)) return false;
        // The signal's first argument tells whether the command succeeded.
        return finished.first().first().toBool();
    }

    // Presses Ctrl+key (copy or cut) on widget and waits for the copy to end.
    bool copy_with(QWidget* widget, Qt::Key key) {
        // As in run, the spy comes before the key press, since a short copy may be over before the
        // wait begins.
        QSignalSpy copied(view(), &TextView::copyFinished);
        QTest::keyClick(widget, key, Qt::ControlModifier);
        if (copied.isEmpty() && !copied.wait(10000)) return false;
        return copied.first().first().toBool();
    }

    TempFolder folder;
    // Must stay above window: members are built in the order they are declared, and the window's
    // initializer asks this folder for its settings file.
    TempFolder settings_folder;
    // A settings file for each test keeps recent files and the last folder of one test out of the
    // next.
    frmMain window{nullptr, QString::fromStdString(settings_folder.file("settings.ini"))};
    QString answer;
    std::vector<FileDialogRequest> requests;
    std::vector<QString> failures;
    std::vector<QString> questions;
    bool confirm_answer = true;
    // Cancel is the default, so a test that loses track of a change finds its command stopped
    // instead of the change thrown away.
    frmMain::Answer save_answer = frmMain::Answer::kCancel;
};

TEST_F(Window, HasItsCaptionSizeAndFields) {
    EXPECT_EQ(window.windowTitle(), "Korvane");
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    ASSERT_NE(path_field(), nullptr);
    EXPECT_TRUE(path_field()->isReadOnly());
    // The field is read-only but has a colour of its own. The dark scheme test below expects the
    // same one.
    EXPECT_EQ(path_field()->palette().color(QPalette::Base), QColor(227, 226, 206));
    ASSERT_NE(view(), nullptr);
    EXPECT_GT(view()->geometry().top(), path_field()->geometry().bottom());
}

TEST_F(Window, MenusHoldTheirEntriesInOrder) {
    const auto entries = [](const QMenu* menu) {
        QStringList texts;
        // Separators show up as "-", so their places are compared along with the entries.
        for (const QAction* a : menu->actions()) texts << (a->isSeparator() ? "-" : a->text());
        return texts;
    };
    const QMenu* file = window.findChild<QMenu*>("mnuFile");
    const QMenu* edit = window.findChild<QMenu*>("mnuEdit");
    const QMenu* help = window.findChild<QMenu*>("mnuHelp");
    // The titles and entries are read through these pointers, so a missing menu has to end the
    // test here.
    ASSERT_TRUE(file && edit && help);
    EXPECT_EQ(file->title(), "&File");
    EXPECT_EQ(edit->title(), "&Edit");
    EXPECT_EQ(help->title(), "&Help");
    EXPECT_EQ(entries(file),
              QStringList({"Open TextFile", "Open BinaryFile", "-", "Save as TextFile",
                           "Save as BinaryFile", "-", "&Recent Files", "-", "&Exit"}));
    EXPECT_EQ(entries(edit),
              QStringList({"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "Select &All", "-",
                           "Clear", "-", "&Go to Offset...", "&Find Bits..."}));
    EXPECT_EQ(entries(help), QStringList({"Contact Info", "-", "&About"}));
}

TEST_F(Window, ToolbarButtonsRunTheMenuCommands) {
    const QToolBar* toolbar = window.findChild<QToolBar*>("Toolbar1");
    ASSERT_NE(toolbar, nullptr);
    const char* names[] = {"mnuFileOpenTextFile", "mnuFileOpenBinaryFile", "mnuFileSaveTextFile",
                           "mnuFileSaveBinaryFile", "mnuFileExit"};
    const char* captions[] = {"Open Text", "Open Binary", "Save as Text", "Save as Binary", "EXIT"};
    // Fatal, because the loops below index five actions.
    ASSERT_EQ(toolbar->actions().size(), 5);
    for (int i = 0; i < 5; ++i) {
        QAction* a = toolbar->actions()[i];
        // The button and the menu entry are one QAction object, so enabling, shortcuts and
        // triggering cannot differ between them.
        EXPECT_EQ(a, action(names[i]));
        // The icon text is the short caption of the button; the menu shows the longer text(), such
        // as "Open TextFile".
        EXPECT_EQ(a->iconText(), captions[i]);
        EXPECT_FALSE(a->icon().isNull()) << captions[i];
    }
    // Clicking the four file buttons opens their dialogs; the dialog is cancelled.
    for (int i = 0; i < 4; ++i) {
        // Clicks the button itself and not its action. The fifth is left out because it would
        // close the window.
        QTest::mouseClick(toolbar->widgetForAction(toolbar->actions()[i]), Qt::LeftButton);
    }
    ASSERT_EQ(requests.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(requests[i].title, captions[i]);
}

TEST_F(Window, FileCommandsAskTheirDialogsAndACancelDoesNothing) {
    // set_text leaves the text unmodified. After a typed change, the two open commands would ask
    // about saving first and never reach their dialogs.
    view()->set_text("0101");
    path_field()->setText("before");
    QSignalSpy finished(&window, &frmMain::commandFinished);
    for (const char* name : {"mnuFileOpenTextFile", "mnuFileOpenBinaryFile", "mnuFileSaveTextFile",
                             "mnuFileSaveBinaryFile"}) {
        action(name)->trigger();
    }
    ASSERT_EQ(requests.size(), 4u);
    const struct {
        const char* title;
        const char* filter;
        bool save;
    } expected[] = {
        {"Open Text", "Text Files (*.txt)", false},
        {"Open Binary", "Binary Files (*.*)", false},
        {"Save as Text", "Text Files (*.txt)", true},
        {"Save as Binary", "Binary Files (*.*)", true},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(requests[i].title, expected[i].title);
        EXPECT_EQ(requests[i].filter, expected[i].filter);
        EXPECT_EQ(requests[i].save, expected[i].save);
    }
    EXPECT_EQ(view()->text(), "0101");
    EXPECT_EQ(path_field()->text(), "before");
    // A cancelled dialog is not a failed command: no signal is sent and no message shown.
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(Window, OpensBinaryAsBitsAndSavesBothForms) {
    write_file(folder.file("small.bin"), std::string("\x05\xFF"));
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("small.bin")));
    EXPECT_EQ(view()->text(), "0000010111111111");
    // The path field follows the file once the load has succeeded.
    EXPECT_EQ(path_field()->text().toStdString(), folder.file("small.bin"));

    // A file of many rows: saved as binary it is the file opened, saved as text one
    // unbroken line.
    const std::string data = testing::random_bytes(100 * kViewColumns + 5, 7);
    // 9605 bytes give 76 840 characters, which is 800 full rows and a part of one. Line breaks put
    // in for display would show up in the saved text.
    write_file(folder.file("data.bin"), data);
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("data.bin")));
    ASSERT_TRUE(run("mnuFileSaveBinaryFile", folder.file("copy.bin")));
    // Compared with == so that a failure does not print the whole data.
    EXPECT_TRUE(read_file(folder.file("copy.bin")) == data);
    ASSERT_TRUE(run("mnuFileSaveTextFile", folder.file("data.txt")));
    EXPECT_TRUE(read_file(folder.file("data.txt")) == bits_of(data));
    // After a save the window belongs to the file just written, no longer to the one opened.
    EXPECT_EQ(path_field()->text().toStdString(), folder.file("data.txt"));

    // An empty file gives an empty view.
    write_file(folder.file("empty.bin"), "");
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("empty.bin")));
    EXPECT_EQ(view()->text(), "");
    EXPECT_TRUE(failures.empty());
}

TEST_F(Window, SavesTypedTextAsBinaryOverALongerFile) {
    write_file(folder.file("out.bin"), std::string(100, 'x'));
    // Only the digits count. 101 is filled up with zeros to 10100000, which is 0xA0.
    QTest::keyClicks(view(), "1 0 1");
    // out.bin exists already, so the window asks before replacing it, and confirm_answer is true
    // by default.
    ASSERT_TRUE(run("mnuFileSaveBinaryFile", folder.file("out.bin")));
    EXPECT_EQ(read_file(folder.file("out.bin")), "\xA0");
    view()->set_text("");
    // No bits give no bytes: the file ends up empty, without a padded byte.
    ASSERT_TRUE(run("mnuFileSaveBinaryFile", folder.file("out.bin")));
    EXPECT_EQ(read_file(folder.file("out.bin")), "");
}

TEST_F(Window, EditingKeysChangeWhatTheySayAndNothingElse) {
    const std::string row(kViewColumns, '0');
    struct Case {
        std::string text;
        // Used as cursor and anchor alike, so each case starts without a selection.
        std::size_t cursor;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        std::string typed;  // typed after the keys
        std::string result;
    };
    // Spares most cases the modifiers, which only the Shift selections need.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return std::pair{k, m};
    };
    // Down twice from column 5 reaches a last row of one character and stops at its end, so x
    // follows the "1". In the selection case, two Shift+Right from 1 select positions 1 and 2, and
    // "11" takes their place: 0110.
    const Case cases[] = {
        // Enter writes the text's own line end.
        {"0101", 2, {key(Qt::Key_Return)}, "", "01\n01"},
        {"01\r\n01", 1, {key(Qt::Key_Return)}, "", "0\r\n1\r\n01"},
        // A CR LF pair goes as one character.
        {"01\r\n01", 4, {key(Qt::Key_Backspace)}, "", "0101"},
        {"01\r\n01", 2, {key(Qt::Key_Delete)}, "", "0101"},
        {"01\r\n01", 2, {key(Qt::Key_Right)}, "x", "01\r\nx01"},
        // Down keeps the column across a display row; End goes to the row's end.
        {row + row + "1", 5, {key(Qt::Key_Down), key(Qt::Key_Down)}, "x", row + row + "1x"},
        {row + row, 5, {key(Qt::Key_Down)}, "x", row + "00000x" + row.substr(5)},
        {row + "11\n", 0, {key(Qt::Key_Down), key(Qt::Key_End)}, "x", row + "11x\n"},
        // A selection is replaced; Ctrl+Z takes back the whole typed run.
        {"0000",
         1,
         {key(Qt::Key_Right, Qt::ShiftModifier), key(Qt::Key_Right, Qt::ShiftModifier)},
         "11",
         "0110"},
    };
    for (const Case& c : cases) {
        // A fresh text for each case, so that nothing typed before can join its undo steps.
        view()->set_text(c.text);
        view()->set_caret(c.cursor, c.cursor);
        for (const auto& [k, m] : c.keys) QTest::keyClick(view(), k, m);
        QTest::keyClicks(view(), QString::fromLatin1(c.typed));
        EXPECT_EQ(view()->text(), c.result) << c.text.size() << " bytes, at " << c.cursor;
    }
    // A character the view shows is typed as its byte, any other in UTF-8.
    view()->set_text("0");
    view()->set_caret(1, 1);
    // Built by hand to carry two characters in one event, as an input method can. The first fits
    // in one byte and is stored as 0xE9; the second does not and is stored as its three UTF-8
    // bytes.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                    QStringLiteral("\u00E9\u20AC"));
    QApplication::sendEvent(view(), &typed);
    EXPECT_EQ(view()->text(), "0\xE9\xE2\x82\xAC");

    view()->set_text("0000");
    view()->set_caret(4, 4);
    QTest::keyClicks(view(), "1011");
    EXPECT_EQ(view()->text(), "00001011");
    // The four characters typed in a row are one step, so a single Ctrl+Z removes them all.
    QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view()->text(), "0000");
    QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view()->text(), "00001011");
}

TEST_F(Window, AFailedCommandLeavesTheViewAndReportsWhy) {
    view()->set_text("0101");
    // A marker that no command writes, so any change to the field would be seen.
    path_field()->setText("before");
    const std::string missing = folder.file("missing.bin");
    EXPECT_FALSE(run("mnuFileOpenBinaryFile", missing));
    EXPECT_FALSE(run("mnuFileOpenTextFile", folder.file("missing.txt")));
    const std::string nowhere = folder.file("nowhere/out.bin");
    // The folder does not exist, so creating the output fails. The last check of this test makes
    // sure that the folder was not made on the way.
    EXPECT_FALSE(run("mnuFileSaveBinaryFile", nowhere));
    // A file too large for the view (sparse, so the test stays small on disk).
    const std::string huge = folder.file("huge.bin");
    write_file(huge, "");
    // Each byte needs eight characters. One byte more than an eighth of the limit is therefore
    // just too much for the view.
    std::filesystem::resize_file(huge, kMaxViewChars / 8 + 1);
    EXPECT_FALSE(run("mnuFileOpenBinaryFile", huge));

    EXPECT_EQ(view()->text(), "0101");
    EXPECT_EQ(path_field()->text(), "before");
    // One message for each failed command, in the order they ran.
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_EQ(failures[0].toStdString(),
              "Cannot open \"" + missing + "\":\nNo such file or directory.");
    EXPECT_TRUE(failures[1].contains("missing.txt"));
    EXPECT_EQ(failures[2].toStdString(),
              "Cannot create \"" + nowhere + "\":\nNo such file or directory.");
    EXPECT_TRUE(failures[3].contains("huge.bin")) << failures[3].toStdString();
    EXPECT_TRUE(failures[3].contains("larger than the view holds")) << failures[3].toStdString();
    EXPECT_FALSE(std::filesystem::exists(folder.file("nowhere")));
}

TEST_F(Window, ClearEmptiesTheViewAndThePathField) {
    view()->set_text("0101");
    // The field gets a text without a file being opened, so the check shows that Clear empties the
    // field itself.
    path_field()->setText("some/file.txt");
    action("mnuEditClear")->trigger();
    EXPECT_EQ(view()->text(), "");
    EXPECT_EQ(path_field()->text(), "");
}

TEST_F(Window, ChangesAreNeverLostWithoutAsking) {
    write_file(folder.file("a.bin"), "A");
    write_file(folder.file("b.bin"), "B");
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("a.bin")));
    // The title shows the file's name without its folder, and a star in front once the text has
    // changes.
    EXPECT_EQ(window.windowTitle(), "a.bin \u2014 Korvane");
    view()->set_caret(8, 8);
    QTest::keyClicks(view(), "1");
    EXPECT_EQ(window.windowTitle(), "*a.bin \u2014 Korvane");

    // Cancel: opening another file and closing the window do nothing.
    requests.clear();
    // Triggered directly because nothing is going to finish: run would wait its full ten seconds
    // for a signal.
    action("mnuFileOpenBinaryFile")->trigger();
    // The question about the changes comes before the file dialog, so no dialog was asked for.
    EXPECT_TRUE(requests.empty());
    // With Cancel as the answer the window refuses to close and keeps the text.
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(questions[0].contains("a.bin")) << questions[0].toStdString();
    EXPECT_EQ(view()->text(), "010000011");

    // Save: the text goes to its file in its own form, then the other file opens.
    save_answer = frmMain::Answer::kSave;
    // Two commands end here, and run returns at the first, which is the save. The spy below
    // catches the load that follows it.
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("b.bin")));
    QSignalSpy opened(&window, &frmMain::commandFinished);
    ASSERT_TRUE(opened.wait(10000));
    // The nine bits 010000011 become 0x41 and a byte with the last 1 on the left, 0x80. The file
    // was opened as binary, so it is saved as binary.
    EXPECT_EQ(read_file(folder.file("a.bin")), std::string("\x41\x80"));
    EXPECT_EQ(questions.size(), 3u) << "saving its own file asks nothing more";
    EXPECT_EQ(view()->text(), "01000010");
    EXPECT_EQ(window.windowTitle(), "b.bin \u2014 Korvane");

    // Discard: the changes go and the window closes.
    QTest::keyClicks(view(), "0");
    save_answer = frmMain::Answer::kDiscard;
    // The same close() as before now succeeds, and b.bin keeps its contents as the typed bit was
    // thrown away.
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(read_file(folder.file("b.bin")), "B");
}

TEST_F(Window, AFailedSaveInPlaceLeavesTheOldContents) {
    // A file with a second name, on a disk without reservation that fills up before the
    // new contents are written.
    const std::string old(600000, 'o');
    write_file(folder.file("old.bin"), old);
    // The second name forces a write in place, where a failure half way could destroy the old
    // contents.
    std::filesystem::create_hard_link(folder.file("old.bin"), folder.file("link.bin"));
    // 2 400 000 characters, more than the 1 048 576 bytes the disk below allows.
    view()->set_text(bits_of(testing::random_bytes(300000, 6)));
    {
        testing::DiskWithoutReservation disk(1 << 20);
        // The failure must come back as a command that ended with false, and its reason as one
        // message.
        EXPECT_FALSE(run("mnuFileSaveTextFile", folder.file("old.bin")));
    }
    EXPECT_TRUE(read_file(folder.file("link.bin")) == old);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].contains("No space left on device")) << failures[0].toStdString();
    // No temporary file may remain in the folder after the failure.
    EXPECT_EQ(folder.listing(), "link.bin old.bin ");
}

TEST_F(Window, ClearIsAnEditThatUndoTakesBack) {
    view()->set_text("0101");
    action("mnuEditClear")->trigger();
    EXPECT_EQ(view()->text(), "");
    // Clear counts as a change, though it asks nothing, because undo can bring the text back.
    EXPECT_TRUE(view()->modified());
    EXPECT_TRUE(questions.empty());
    ASSERT_TRUE(action("mnuEditUndo")->isEnabled());
    action("mnuEditUndo")->trigger();
    EXPECT_EQ(view()->text(), "0101");
    // Undoing back to the text as it was set also takes back the modified state.
    EXPECT_FALSE(view()->modified());
}

TEST_F(Window, ReplacingAFileAsksFirstAndAWriteProtectedOneTwice) {
    view()->set_text("01000001");
    write_file(folder.file("old.bin"), "old");
    write_file(folder.file("ro.bin"), "old");
    // Open to everyone, so that the mode of ro.bin alone decides whether replacing it needs a
    // question.
    chmod(folder.path().c_str(), 0777);
    chmod(folder.file("ro.bin").c_str(), 0444);
    confirm_answer = false;
    // Refusing the question still ends the command with a signal, carrying false, so run can wait
    // for it.
    EXPECT_FALSE(run("mnuFileSaveBinaryFile", folder.file("old.bin")));
    EXPECT_EQ(read_file(folder.file("old.bin")), "old");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains("already exists")) << questions[0].toStdString();
    confirm_answer = true;
    EXPECT_TRUE(run("mnuFileSaveBinaryFile", folder.file("old.bin")));
    EXPECT_EQ(read_file(folder.file("old.bin")), "A");
    // Root may write ro.bin whatever its mode, so the questions below would not come. The next
    // test covers the case as root by switching the user.
    if (geteuid() == 0) {
        // Root writes any file: the protection is only asked about as the shell would.
        EXPECT_TRUE(failures.empty());
        return;
    }
    questions.clear();
    confirm_answer = false;
    EXPECT_FALSE(run("mnuFileSaveBinaryFile", folder.file("ro.bin")));
    EXPECT_EQ(read_file(folder.file("ro.bin")), "old");
    // The no ends the command at once, without a second question.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains("write-protected")) << questions[0].toStdString();
    confirm_answer = true;
    EXPECT_TRUE(run("mnuFileSaveBinaryFile", folder.file("ro.bin")));
    EXPECT_EQ(read_file(folder.file("ro.bin")), "A");
}

TEST_F(Window, AWriteProtectedFileIsRefusedUnlessConfirmed) {
    if (geteuid() != 0) GTEST_SKIP() << "covered by the test above";
    // As an unprivileged user (the tests run as root in CI), so that the mode applies.
    view()->set_text("01000001");
    chmod(folder.path().c_str(), 0777);
    // The files and modes are set up while the process is still root.
    write_file(folder.file("ro.bin"), "old");
    chmod(folder.file("ro.bin").c_str(), 0444);
    // The group before the user, since the change of user gives up the right to change the group.
    ASSERT_EQ(setegid(65534), 0);
    ASSERT_EQ(seteuid(65534), 0);
    confirm_answer = false;
    // Results are kept and checked only after the switch back. A fatal check at this point would
    // leave the test and run all later tests as the unprivileged user.
    const bool refused = !run("mnuFileSaveBinaryFile", folder.file("ro.bin"));
    const std::string kept = read_file(folder.file("ro.bin"));
    confirm_answer = true;
    const bool replaced = run("mnuFileSaveBinaryFile", folder.file("ro.bin"));
    // The user first, so that the group is set with root's rights again.
    ASSERT_EQ(seteuid(0), 0);
    ASSERT_EQ(setegid(0), 0);
    EXPECT_TRUE(refused);
    EXPECT_EQ(kept, "old");
    ASSERT_FALSE(questions.empty());
    EXPECT_TRUE(questions[0].contains("write-protected")) << questions[0].toStdString();
    EXPECT_TRUE(replaced);
    EXPECT_EQ(read_file(folder.file("ro.bin")), "A");
}

// The size of the process's address space, in bytes.
std::size_t address_space() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel writes a line such as "VmSize:   123456 kB". The label is seven characters
        // long, stoull skips the blanks and stops at the unit, and the number counts units of 1024
        // bytes.
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    }
    return 0;
}

// Limits the address space of the scope to what it is now and room bytes more.
class AddressSpaceLimit {
  public:
    explicit AddressSpaceLimit(std::size_t room) {
        getrlimit(RLIMIT_AS, &old_);
        // Copies the hard limit too. Only the soft limit goes down, so the destructor can raise it
        // again without special rights.
        rlimit limited = old_;
        // Measured at this moment: whatever the process maps before the object exists does not use
        // up room.
        limited.rlim_cur = address_space() + room;
        EXPECT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &old_); }

  private:
    rlimit old_{};
};

TEST_F(Window, APasteBeyondTheMemoryLimitIsAMessageAndTheTextStays) {
#ifdef __SANITIZE_ADDRESS__
    // Its shadow memory also makes address space limits of little use.
    GTEST_SKIP() << "AddressSanitizer ends the program where memory runs out";
#endif
    // 8 MiB of text, and a 160 MiB clipboard under a limit that leaves 64 MiB more.
    view()->set_text(bits_of(testing::random_bytes(1 << 20, 4)));
    const std::string shown = view()->text();
    // Must come before the limit. A QString keeps two bytes for each character, so this text alone
    // takes 320 MiB.
    QApplication::clipboard()->setText(QString(160 << 20, u'1'));
    {
        AddressSpaceLimit limit(64u << 20);
        view()->select_all();
        // Made before the paste, so that a change of state during the call is not missed.
        QSignalSpy finished(&window.work(), &LongWork::runningChanged);
        view()->paste();
        // A paste that fails at once leaves nothing to wait for.
        if (window.work().running()) finished.wait(20000);
    }
    // The selected text may be removed only once the new text is there; otherwise the failure
    // would have emptied the view.
    EXPECT_TRUE(view()->text() == shown);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].contains("memory")) << failures[0].toStdString();
    // With the memory back, the long paste goes through and undo takes it back.
    QApplication::clipboard()->setText(QString(kLongPaste, u'1'));
    view()->select_all();
    QSignalSpy finished(&window.work(), &LongWork::runningChanged);
    view()->paste();
    // A text of kLongPaste characters is long enough to run as work in the background.
    EXPECT_TRUE(window.work().running());
    ASSERT_TRUE(finished.wait(20000));
    // All text was selected, so nothing but the pasted characters is left.
    EXPECT_EQ(view()->buffer().size(), kLongPaste);
    view()->undo();
    EXPECT_TRUE(view()->text() == shown);
    // The clipboard belongs to the application and would carry over into later tests.
    QApplication::clipboard()->clear();
}

TEST_F(Window, ADarkSchemeKeepsEveryFieldReadable) {
    // Theme and style apply to the whole application. Both are kept here and put back at the end
    // for the tests that follow.
    const QPalette light = QApplication::palette();
    const QString style = QApplication::style()->name();
    use_dark_theme();
    {
        // A second window, built after the change of theme and with its own settings file, so the
        // fixture's window plays no part.
        frmMain dark(nullptr, QString::fromStdString(settings_folder.file("dark.ini")));
        dark.show();
        const auto* path = dark.findChild<QLineEdit*>("txtPath");
        // Qt keeps separate colours for active, inactive and disabled widgets, so a scheme can be
        // readable in one group and not in another.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            // 4.5 to 1 is the least contrast WCAG asks for text of normal size at level AA.
            EXPECT_GE(contrast_ratio(path->palette().color(group, QPalette::Base),
                                     path->palette().color(group, QPalette::Text)),
                      4.5)
                << group;
        }
        // The field keeps its light colour in the dark scheme. Its text therefore must not take
        // the scheme's light text colour.
        EXPECT_EQ(path->palette().color(QPalette::Base), QColor(227, 226, 206));
        const auto* text = dark.findChild<TextView*>("TextBox");
        EXPECT_GE(contrast_ratio(text->palette().color(QPalette::Base),
                                 text->palette().color(QPalette::Text)),
                  4.5);
        // Lightness runs from 0 to 255, so this asks for a background clearly on the dark side.
        EXPECT_LT(text->palette().color(QPalette::Base).lightness(), 100);
    }
    QApplication::setStyle(style);
    QApplication::setPalette(light);
}

TEST_F(Window, ToolbarButtonsAndThePathFieldShowTheirCaptionsWhole) {
    // Run at scales 1, 1.5 and 2 by the test list (QT_SCALE_FACTOR).
    const QToolBar* toolbar = window.findChild<QToolBar*>("Toolbar1");
    int width = 0;
    for (QAction* a : toolbar->actions()) {
        const QWidget* button = toolbar->widgetForAction(a);
        ASSERT_NE(button, nullptr);
        // A size hint larger than the space given means that the caption or the picture is cut
        // off.
        EXPECT_LE(button->sizeHint().height(), toolbar->contentsRect().height())
            << a->iconText().toStdString();
        EXPECT_TRUE(toolbar->contentsRect().contains(button->geometry()))
            << a->iconText().toStdString();
        EXPECT_GE(button->width(), button->sizeHint().width()) << a->iconText().toStdString();
        width += button->width();
    }
    // QToolBar moves buttons that do not fit behind an extension arrow, so all of them together
    // must fit in its width.
    EXPECT_LE(width, toolbar->width());
    const QLineEdit* path = path_field();
    EXPECT_LE(path->sizeHint().height(), path->height());
}

TEST_F(Window, ScreenReadersSeeTheNamedViewItsTextAndCaret) {
    view()->set_text("0101\n11");
    // Cursor 5 and anchor 2, so positions 2 to 4 are selected and the cursor is at the start of
    // the second line.
    view()->set_caret(5, 2);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_FALSE(a->text(QAccessible::Name).isEmpty());
    QAccessibleTextInterface* text = a->textInterface();
    ASSERT_NE(text, nullptr);
    // Line ends count: four digits, the line feed and two digits.
    EXPECT_EQ(text->characterCount(), 7);
    EXPECT_EQ(text->text(0, 7), "0101\n11");
    EXPECT_EQ(text->cursorPosition(), 5);
    int start = 0, end = 0;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    // The selection is given as start and end in the order of the text, with the end one past the
    // last character.
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(text->textAtOffset(6, QAccessible::LineBoundary, &start, &end), "11");
    // A line includes its line feed; the last line has none.
    EXPECT_EQ(text->textAtOffset(1, QAccessible::LineBoundary, &start, &end), "0101\n");
    // A screen reader can also move the caret, and the view has to follow.
    text->setCursorPosition(1);
    EXPECT_EQ(view()->cursor(), 1u);
    QAccessibleInterface* path = QAccessible::queryAccessibleInterface(path_field());
    ASSERT_NE(path, nullptr);
    // The field has no text of its own to identify it, so it too needs a name for screen readers.
    EXPECT_FALSE(path->text(QAccessible::Name).isEmpty());
}

TEST_F(Window, StatusBarCountsBitsAndWarnsOfPadding) {
    const auto label = [&](const char* name) {
        return window.findChild<QLabel*>(name)->text().toStdString();
    };
    view()->set_text("0101 1100\n1x1");
    view()->set_caret(5, 5);
    // The blank, the line feed and the x are skipped. Ten bits need two bytes, the second begun
    // with two bits.
    EXPECT_EQ(label("statusSize"), "10 bits, 2 bytes");
    // Four bits stand before position 5. Counted from zero, the cursor is at bit 4, which is still
    // in byte 0.
    EXPECT_EQ(label("statusCursor"), "Cursor: bit 4, byte 0");
    // The second byte has only 2 of its 8 bits, so a save as binary would add 6 zeros.
    EXPECT_NE(label("statusWarning").find("2 bits"), std::string::npos) << label("statusWarning");
    EXPECT_NE(label("statusWarning").find("6 zero bits"), std::string::npos);
    // Eight bits are a whole byte, so the warning has to disappear again.
    view()->set_text("01010101");
    EXPECT_EQ(label("statusWarning"), "");
}

TEST_F(Window, GoToOffsetAndFindBitsMoveTheCursor) {
    view()->set_text("00000000 11110000\n0000000111");
    EXPECT_TRUE(window.GoToOffset("1"));
    // Byte 1 starts at bit 8, which stands at position 9 because of the blank.
    EXPECT_EQ(view()->cursor(), 9u);
    // Byte 2, bit 7, is bit 23. Bit 16 stands at 18 after the line feed, so bit 23 is at 25.
    EXPECT_TRUE(window.GoToOffset("2+7"));
    EXPECT_EQ(view()->cursor(), 25u);
    // Byte 5 would start at bit 40, but the text has 26 bits.
    EXPECT_FALSE(window.GoToOffset("5"));
    EXPECT_FALSE(window.GoToOffset("x"));
    // The pattern runs across the line end; the search goes on from the start.
    EXPECT_TRUE(window.FindBits("0000 0000 0"));
    // Blanks in the pattern are ignored, so it asks for nine zeros. The first eight are followed
    // by a 1; the match takes the four zeros at 13 to 16 and five more after the line feed, up to
    // 22.
    EXPECT_EQ(view()->selection_start(), 13u);
    EXPECT_EQ(view()->selection_end(), 23u);
    EXPECT_TRUE(window.FindBits("00000000"));
    // The next search begins one place after the start of the last match, so a match that overlaps
    // it is found.
    EXPECT_EQ(view()->selection_start(), 14u);
    EXPECT_FALSE(window.FindBits("1111111"));
    // A pattern may hold only the two digits, so this is refused without a search.
    EXPECT_FALSE(window.FindBits("12"));
    // Through the menu, which asks for the pattern.
    window.ask_text = [](const QString&, const QString&) { return QStringLiteral("111"); };
    action("mnuEditFind")->trigger();
    // The search goes forward from the last match and finds the three ones at the end, not those
    // at 9, which are nearer the start.
    EXPECT_EQ(view()->selection_start(), 25u);
    EXPECT_TRUE(failures.empty());
}

TEST_F(Window, EditMenuEntriesApplyOnlyWhenTheyCan) {
    view()->set_text("0101 0011");
    // The clipboard is shared by all tests, and whether Paste is enabled depends on it.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(action("mnuEditUndo")->isEnabled());
    EXPECT_FALSE(action("mnuEditCopy")->isEnabled());
    EXPECT_FALSE(action("mnuEditPaste")->isEnabled());
    // Cursor 4 and anchor 0 select the first word. Copy and Cut need a selection.
    view()->set_caret(4, 0);
    EXPECT_TRUE(action("mnuEditCopy")->isEnabled());
    EXPECT_TRUE(action("mnuEditCut")->isEnabled());
    // A change of the clipboard alone must update the entry, without any action in the view.
    QApplication::clipboard()->setText("1");
    EXPECT_TRUE(action("mnuEditPaste")->isEnabled());
    action("mnuEditPaste")->trigger();
    // The selected "0101" was replaced by the pasted "1".
    EXPECT_EQ(view()->text(), "1 0011");
    EXPECT_TRUE(action("mnuEditUndo")->isEnabled());
    action("mnuEditUndo")->trigger();
    EXPECT_TRUE(action("mnuEditRedo")->isEnabled());
    // Ctrl+Right and Ctrl+Left go by words.
    view()->set_caret(0, 0);
    QTest::keyClick(view(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(view()->cursor(), 5u);
    QTest::keyClick(view(), Qt::Key_Right, Qt::ControlModifier);
    // Behind the last word there is no further start of a word, so the cursor goes to the end of
    // the text.
    EXPECT_EQ(view()->cursor(), 9u);
    QTest::keyClick(view(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(view()->cursor(), 5u);
    // Typing and Backspace make one step.
    QTest::keyClicks(view(), "111");
    // Three ones typed at position 5 and one taken back leave two. Undo removes the whole run in
    // one step.
    QTest::keyClick(view(), Qt::Key_Backspace);
    EXPECT_EQ(view()->text(), "0101 110011");
    QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view()->text(), "0101 0011");
    QApplication::clipboard()->clear();
}

TEST_F(Window, RecentFilesAndTheLastFolderOutliveTheWindow) {
    std::filesystem::create_directory(folder.file("sub"));
    write_file(folder.file("sub/a.bin"), "A");
    write_file(folder.file("sub/t.txt"), "0101");
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("sub/a.bin")));
    ASSERT_TRUE(run("mnuFileOpenTextFile", folder.file("sub/t.txt")));
    // The first window is still alive, so the settings must be in the file as soon as a command
    // has ended, not only when a window is destroyed.
    frmMain next(nullptr, QString::fromStdString(settings_folder.file("settings.ini")));
    // The fixture replaced the dialogs of its own window only. This one needs its own hook, and
    // its empty answer cancels the dialog.
    next.CommonDialog1 = [this](QWidget*, const FileDialogRequest& request) {
        requests.push_back(request);
        return QString();
    };
    requests.clear();
    next.findChild<QAction*>("mnuFileSaveTextFile")->trigger();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].folder.toStdString(), folder.file("sub"));
    const QMenu* recent = next.findChild<QMenu*>("mnuFileRecent");
    ASSERT_EQ(recent->actions().size(), 2);
    // The newest file comes first, and the entry tells in which form it was opened.
    EXPECT_TRUE(recent->actions()[0]->text().contains("t.txt (text)"));
    QSignalSpy finished(&next, &frmMain::commandFinished);
    // The older entry opens again as binary, the form it was opened in, without asking for a file.
    recent->actions()[1]->trigger();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(next.findChild<TextView*>("TextBox")->text(), "01000001");
}

TEST_F(Window, ADroppedFileOpensAsBinary) {
    write_file(folder.file("d.bin"), "A");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder.file("d.bin")))});
    // Both events are made by hand and sent straight to the window, as a real drag needs a pointer
    // and a second application.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // Qt delivers a drop only after the drag was accepted, so refusing here would make dropping
    // impossible for a user.
    EXPECT_TRUE(enter.isAccepted());
    QSignalSpy finished(&window, &frmMain::commandFinished);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(view()->text(), "01000001");
}

TEST_F(Window, SaveDialogsProposeTheCurrentFilesName) {
    write_file(folder.file("data.bin"), "A");
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("data.bin")));
    requests.clear();
    // An empty answer cancels the dialogs below; only their requests matter.
    answer.clear();
    for (const char* name :
         {"mnuFileSaveTextFile", "mnuFileSaveBinaryFile", "mnuFileOpenTextFile"}) {
        action(name)->trigger();
    }
    ASSERT_EQ(requests.size(), 3u);
    // Saving in the other form proposes the same name with that form's ending, so that the binary
    // file is not overwritten with text by accident.
    EXPECT_EQ(requests[0].proposed.toStdString(), folder.file("data.txt"));
    EXPECT_TRUE(requests[0].all_files);
    EXPECT_EQ(requests[1].proposed.toStdString(), folder.file("data.bin"));
    EXPECT_TRUE(requests[2].all_files);
    // The choice of all files is a flag of its own; the filter text stays as it is.
    EXPECT_EQ(requests[2].filter, "Text Files (*.txt)");
}

TEST_F(Window, ExitClosesTheWindow) {
    ASSERT_TRUE(window.isVisible());
    // Nothing has changed in the text, so the window closes without a question.
    action("mnuFileExit")->trigger();
    EXPECT_FALSE(window.isVisible());
}

// Key presses on the view.
void keys(QWidget* view, Qt::Key key, int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (int i = 0; i < times; ++i) QTest::keyClick(view, key, modifiers);
}

TEST_F(Window, UndoAndPasteAcrossRowsGiveBackTheTextTheUserHad) {
    const std::string data = testing::random_bytes(1000, 11);
    write_file(folder.file("data.bin"), data);
    const std::string bits = bits_of(data);
    QWidget* text_box = window.findChild<QWidget*>("TextBox");
    // Selects 30 screen lines from the sixth on: 2880 characters across the view's rows.
    const auto select_across_rows = [&] {
        // Five rows of 96 put the cursor at 480, and thirty more with Shift select up to 3360.
        QTest::keyClick(text_box, Qt::Key_Home, Qt::ControlModifier);
        keys(text_box, Qt::Key_Down, 5);
        keys(text_box, Qt::Key_Down, 30, Qt::ShiftModifier);
    };
    const auto saved = [&] {
        // Goes through a file and not through text(), so the checks see what the user would get on
        // disk.
        EXPECT_TRUE(run("mnuFileSaveTextFile", folder.file("out.txt")));
        return read_file(folder.file("out.txt"));
    };

    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("data.bin")));
    select_across_rows();
    QTest::keyClick(text_box, Qt::Key_Delete);
    // 8000 characters less 2880 leave 5120. No line end may be lost or added where the cut crosses
    // rows.
    EXPECT_EQ(saved().size(), bits.size() - 2880);
    QTest::keyClick(text_box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(saved() == bits);

    // Loading again gives a fresh text and history. The text was just saved, so no question comes
    // in between.
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("data.bin")));
    select_across_rows();
    copy_with(text_box, Qt::Key_C);
    // The copied text holds no line breaks, although the selection ran across 30 rows.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), bits.substr(480, 2880));
    // The selection is still there after the copy, so the paste replaces it with the same
    // characters.
    QTest::keyClick(text_box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(saved() == bits);

    QTest::keyClick(text_box, Qt::Key_A, Qt::ControlModifier);
    copy_with(text_box, Qt::Key_C);
    EXPECT_TRUE(QApplication::clipboard()->text().toStdString() == bits);
}

TEST_F(Window, TextFilesRoundTripByteForByte) {
    std::string every_byte;
    // Includes the zero byte, so a step that treats the text as a C string would cut it short.
    for (int b = 0; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
    // The texts mix all kinds of line ends with bytes that are not valid UTF-8. Decoding them to
    // Unicode and back, or making the line ends alike, would change the file.
    const std::string files[] = {
        every_byte,
        "caf\xE9 01\r\n10\r01\n\r\n\n",
        testing::random_bytes(5000, 5),
        "\xEF\xBB\xBF"
        "01\xC3\xA9\xE2\x80\xA8"
        "1\xF0\x9F\x98\x80 \xED\xA0\x80\xC0\xAF",
    };
    for (const std::string& text : files) {
        write_file(folder.file("in.txt"), text);
        ASSERT_TRUE(run("mnuFileOpenTextFile", folder.file("in.txt")));
        ASSERT_TRUE(run("mnuFileSaveTextFile", folder.file("out.txt")));
        EXPECT_TRUE(read_file(folder.file("out.txt")) == text) << text.size() << " bytes";
    }
}

TEST_F(Window, SavingKeepsHardLinksAndWritesIntoPipes) {
    write_file(folder.file("in.bin"), std::string("\x05\xFF"));
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("in.bin")));

    write_file(folder.file("a.txt"), "old");
    std::filesystem::create_hard_link(folder.file("a.txt"), folder.file("b.txt"));
    // The view holds bits opened from a binary file, and saving writes them into the existing file
    // so that both names see them.
    ASSERT_TRUE(run("mnuFileSaveTextFile", folder.file("a.txt")));
    EXPECT_EQ(read_file(folder.file("b.txt")), "0000010111111111");
    EXPECT_EQ(std::filesystem::hard_link_count(folder.file("a.txt")), 2u);

    ASSERT_EQ(mkfifo(folder.file("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder.file("pipe"), folder.file("to-pipe"));
    for (const char* name : {"pipe", "to-pipe"}) {
        // A reader must exist before the save, since opening a pipe for writing waits for one.
        // O_NONBLOCK lets this open return although nobody writes yet.
        const int reader = open(folder.file("pipe").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        ASSERT_TRUE(run("mnuFileSaveBinaryFile", folder.file(name)));
        char got[8] = {};
        // The two bytes wait in the pipe's buffer after the save has ended.
        EXPECT_EQ(::read(reader, got, sizeof got), 2) << name;
        EXPECT_EQ(std::string(got, 2), "\x05\xFF") << name;
        close(reader);
        // Writing a new file under the pipe's name would cut off its readers, so the pipe itself
        // has to be written, also through the link.
        EXPECT_TRUE(std::filesystem::is_fifo(folder.file("pipe"))) << name;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("to-pipe")));
    EXPECT_EQ(folder.listing(), "a.txt b.txt in.bin pipe to-pipe ");
}

TEST_F(Window, FieldsSitAtTheirPlacesInTheClientArea) {
    // Positions and sizes in twips, 15 to a pixel, measured from the top left corner of
    // the area below the menu bar.
    const auto px = [](int x, int y, int w, int h) {
        // For example, a width of 11310 twips is 754 pixels and a height of 870 is 58.
        return QRect(x / 15, y / 15, w / 15, h / 15);
    };
    const int menu_height = window.menuBar()->height();
    const auto placed = [&](const char* name) {
        const QWidget* w = window.findChild<QWidget*>(name);
        // mapTo gives the place within the window however deeply the widget is nested. Taking off
        // the menu bar's height moves the origin to the area below it.
        return QRect(w->mapTo(&window, QPoint(0, 0)) - QPoint(0, menu_height), w->size());
    };
    // The area of 754 by 554 pixels stays free for the fields; the menu bar and the status bar are
    // added to it.
    EXPECT_EQ(window.size(),
              QSize(11310 / 15, 8310 / 15 + menu_height + window.statusBar()->height()));
    EXPECT_EQ(placed("Toolbar1"), px(0, 0, 11310, 870));
    EXPECT_EQ(placed("txtPath"), px(120, 1080, 11055, 375));
    EXPECT_EQ(placed("TextBox"), px(120, 1560, 11055, 6615));
    // A row of twelve bytes' bits fits across the view.
    EXPECT_GE(view()->viewport()->width(),
              kViewColumns * QFontMetricsF(view()->font()).horizontalAdvance(u'0'));
}

TEST_F(Window, CancellingLongWorkLeavesTheViewAndTheFilesAsTheyWere) {
    // 4 MiB of data: 32 Mi characters, enough work that the cancel comes first.
    const std::string data = testing::random_bytes(4 << 20, 9);
    write_file(folder.file("big.bin"), data);
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("big.bin")));
    const std::string shown = view()->text();
    write_file(folder.file("old.txt"), "old");
    write_file(folder.file("other.bin"), "x");
    QApplication::clipboard()->setText("before");

    // The user presses the progress dialog's Cancel at once.
    const auto cancelled = [&](const std::function<void()>& start, auto* sender, auto signal) {
        // One round of starting and cancelling. The spy is set first, then the work must be
        // running when start returns, so that there is something to cancel.
        QSignalSpy finished(sender, signal);
        start();
        EXPECT_TRUE(window.work().running());
        // The view takes no edits meanwhile.
        QTest::keyClicks(view(), "1");
        ASSERT_NE(window.work().dialog(), nullptr);
        window.work().dialog()->findChild<QPushButton*>()->click();
        ASSERT_TRUE(finished.wait(10000));
        // Cancelled work still sends its signal, with false.
        EXPECT_FALSE(finished.first().first().toBool());
    };
    for (const char* command : {"mnuFileSaveTextFile", "mnuFileSaveBinaryFile"}) {
        // old.txt exists, and confirm_answer lets the save begin, so the cancel comes after the
        // user has agreed to replace the file.
        answer = QString::fromStdString(folder.file("old.txt"));
        cancelled([&] { action(command)->trigger(); }, &window, &frmMain::commandFinished);
    }
    // A pipe that nobody reads: the save waits for a reader until it is cancelled.
    ASSERT_EQ(mkfifo(folder.file("pipe").c_str(), 0600), 0);
    answer = QString::fromStdString(folder.file("pipe"));
    // Opening a pipe for writing waits until somebody reads it. Cancel must be able to end that
    // wait, or the save would never finish.
    cancelled([&] { action("mnuFileSaveBinaryFile")->trigger(); }, &window,
              &frmMain::commandFinished);
    answer = QString::fromStdString(folder.file("other.bin"));
    // Even the load of a single byte counts as running when the trigger returns, and once
    // cancelled it must not reach the view.
    cancelled([&] { action("mnuFileOpenBinaryFile")->trigger(); }, &window,
              &frmMain::commandFinished);
    view()->select_all();
    cancelled([&] { view()->copy(); }, view(), &TextView::copyFinished);

    EXPECT_EQ(read_file(folder.file("old.txt")), "old");
    EXPECT_EQ(folder.listing(), "big.bin old.txt other.bin pipe ");
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("pipe")));
    EXPECT_TRUE(view()->text() == shown);
    // Neither the cancelled saves nor the cancelled load may move the window to another file.
    EXPECT_EQ(path_field()->text().toStdString(), folder.file("big.bin"));
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    // A cancel is the user's own choice, so it is not reported as a failure.
    EXPECT_TRUE(failures.empty());

    // Not cancelled, the copy runs while the window goes on answering, and the
    // clipboard gets every character.
    QSignalSpy copied(view(), &TextView::copyFinished);
    // The selection made for the cancelled copy is still there, so the whole text is copied.
    view()->copy();
    EXPECT_TRUE(window.work().running());
    ASSERT_TRUE(copied.wait(10000));
    EXPECT_TRUE(copied.first().first().toBool());
    EXPECT_TRUE(QApplication::clipboard()->text().toStdString() == shown);
}

TEST_F(Window, ExitDuringALoadEndsAtOnce) {
    write_file(folder.file("big.bin"), testing::random_bytes(4 << 20, 2));
    view()->set_text("0101");
    answer = QString::fromStdString(folder.file("big.bin"));
    action("mnuFileOpenBinaryFile")->trigger();
    // The load must still be going, otherwise the test would only show an ordinary exit.
    ASSERT_TRUE(window.work().running());
    action("mnuFileExit")->trigger();
    EXPECT_FALSE(window.isVisible());
    // Checked straight after the trigger: the exit has to stop the work itself and not leave it
    // running behind a closed window.
    EXPECT_FALSE(window.work().running());
    // Delivers whatever the stopped load may have left in the event queue. A late result must not
    // replace the text.
    QApplication::processEvents();
    EXPECT_EQ(view()->text(), "0101");
}

TEST_F(Window, ShortcutsRunTheCommandsAndDialogsStartInTheLastFolder) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* title;
    } shortcuts[] = {
        {Qt::Key_O, Qt::ControlModifier, "Open Text"},
        {Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier, "Open Binary"},
        {Qt::Key_S, Qt::ControlModifier, "Save as Text"},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "Save as Binary"},
    };
    // Shortcuts work in the active window.
    window.activateWindow();
    // Qt sends shortcuts to the active window only, so without this the key presses might do
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const auto& s : shortcuts) {
        // The answer stays empty, so each dialog is cancelled and each shortcut is judged by its
        // one request.
        requests.clear();
        QTest::keyClick(view(), s.key, s.modifiers);
        ASSERT_EQ(requests.size(), 1u) << s.title;
        EXPECT_EQ(requests[0].title, s.title);
        // No file has been opened or saved with these settings, so there is no folder to propose.
        EXPECT_EQ(requests[0].folder, "");
    }

    std::filesystem::create_directory(folder.file("sub"));
    write_file(folder.file("sub/in.bin"), "A");
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("sub/in.bin")));
    // Clear empties the path field, but the folder of the last file must still be known to the
    // dialog.
    action("mnuEditClear")->trigger();
    requests.clear();
    answer.clear();
    action("mnuFileSaveTextFile")->trigger();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].folder.toStdString(), folder.file("sub"));

    // The cleared text is a change: Ctrl+Q asks first, and Cancel keeps the window.
    QTest::keyClick(view(), Qt::Key_Q, Qt::ControlModifier);
    // save_answer is still Cancel here.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(questions.size(), 1u);
    // Now the same shortcut goes through: the changes are dropped and the window closes.
    save_answer = frmMain::Answer::kDiscard;
    QTest::keyClick(view(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(Window, PicturesAreDrawnForOrdinaryAndDoubleDensityScreens) {
    for (const QAction* a : window.findChild<QToolBar*>("Toolbar1")->actions()) {
        // At a scale of 2 a picture of 32 units takes 64 pixels. With just the small one Qt would
        // have to enlarge it and blur it.
        const QList<QSize> sizes = a->icon().availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(32, 32))) << a->iconText().toStdString();
        EXPECT_TRUE(sizes.contains(QSize(64, 64))) << a->iconText().toStdString();
    }
}

// Runs inspect on the modal dialog that trigger opens; inspect must close it.
template <typename Dialog>
bool inspect_modal(QAction* trigger, const std::function<void(Dialog&)>& inspect) {
    bool seen = false;
    // Queued before the trigger, because trigger() does not return while the modal dialog is open.
    // The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        // Null when no modal dialog is open or when it is of another type; seen then stays false
        // and the caller's check fails.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        inspect(*dialog);
        // Closes a dialog that inspect left open, so that trigger() can return and the test can go
        // on.
        if (dialog->isVisible()) dialog->reject();
    });
    trigger->trigger();
    return seen;
}

TEST_F(Window, AboutShowsTitleVersionAndDescription) {
    bool closed_by_escape = false;
    const bool shown = inspect_modal<frmAbout>(action("mnuHelpAbout"), [&](frmAbout& about) {
        EXPECT_EQ(about.windowTitle(), "About Korvane");
        EXPECT_EQ(about.parent(), &window);
        EXPECT_EQ(about.lblTitle->text(), "Korvane");
        EXPECT_TRUE(about.lblTitle->font().bold());
        // The title has to stand out by its size as well as by its weight.
        EXPECT_GT(about.lblTitle->font().pointSizeF(), about.lblVersion->font().pointSizeF());
        EXPECT_EQ(about.lblVersion->text(), "Version 0.2.5 Beta");
        EXPECT_FALSE(about.lblProgrammer->text().isEmpty());
        EXPECT_TRUE(about.lblProgrammer->font().bold());
        EXPECT_EQ(about.lblDescription->text(),
                  "Converts Text files To Binary files and Binary files To Text files.");
        EXPECT_EQ(about.cmdOK->text(), "OK");
        // The default button is the one Enter presses.
        EXPECT_TRUE(about.cmdOK->isDefault());
        // The title bar has no close button, so Escape and OK are the ways out for the user.
        EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);
        QTest::keyClick(&about, Qt::Key_Escape);
        // Noted here, while the dialog can still be open. After inspect returns it would be closed
        // in either case.
        closed_by_escape = !about.isVisible();
    });
    // Shows that the checks above ran at all, since they are skipped when the dialog does not
    // appear.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closed_by_escape);
}

TEST_F(Window, ContactInfoShowsItsTextAndClosesWithOK) {
    bool closed_by_ok = false;
    const bool shown = inspect_modal<frmContact>(action("mnuHelpContact"), [&](frmContact& c) {
        EXPECT_EQ(c.windowTitle(), "Contact Info");
        EXPECT_FALSE(c.lblInfo->text().isEmpty());
        EXPECT_FALSE(c.Image1->pixmap().isNull());
        EXPECT_EQ(c.Command1->text(), "OK");
        QTest::mouseClick(c.Command1, Qt::LeftButton);
        // Read before inspect returns, so that it shows the effect of the button and not of the
        // clean-up in inspect_modal.
        closed_by_ok = !c.isVisible();
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closed_by_ok);
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // Widgets need the application object, so it exists before the first fixture is built. As a
    // local of main it also outlives all of them.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
