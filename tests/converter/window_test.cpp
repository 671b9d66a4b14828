// The window under Qt's offscreen platform.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <filesystem>

#include "converter/bit_conversion.h"
#include "converter/frm_main.h"
#include "converter/help_dialogs.h"
#include "converter/text_buffer.h"
#include "converter/text_view.h"
#include "converter/view_loading.h"
#include "gtest/gtest.h"
#include "temp_folder.h"

namespace korvane {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

std::string bits_of(const std::string& bytes) {
    std::string out;
    append_bits(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), out);
    return out;
}

TEST(TextBufferRows, WrapLinesIntoRowsOfTheViewWidth) {
    // Lines of 200, 2, 0, 96 and 97 characters, the second ending in CR LF.
    TextBuffer buffer;
    const std::string long_line(200, '1');
    buffer.reset(long_line + "\nab\r\n\n" + std::string(96, '0') + "\n" + std::string(97, '1'));
    const std::vector<std::size_t> rows = {0, 96, 192, 201, 205, 206, 303, 399};
    std::vector<std::size_t> walked = {0};
    while (const auto next = buffer.next_row(walked.back())) walked.push_back(*next);
    EXPECT_EQ(walked, rows);
    std::vector<std::size_t> back = {rows.back()};
    while (const auto previous = buffer.previous_row(back.back())) back.push_back(*previous);
    EXPECT_EQ(back, std::vector<std::size_t>(rows.rbegin(), rows.rend()));

    const struct {
        std::size_t position, row_start;
    } positions[] = {{0, 0},     {95, 0},    {96, 96},   {200, 192}, {203, 201},
                     {205, 205}, {302, 206}, {303, 303}, {399, 399}, {400, 399}};
    for (const auto& p : positions) {
        EXPECT_EQ(buffer.row_start(p.position), p.row_start) << "at " << p.position;
    }
    const struct {
        std::size_t row, end;
    } ends[] = {{0, 96}, {192, 200}, {201, 203}, {205, 205}, {206, 302}, {303, 399}, {399, 400}};
    for (const auto& e : ends) EXPECT_EQ(buffer.row_end(e.row), e.end) << "row " << e.row;

    // CR LF is one character; the line end Enter writes is the text's first.
    EXPECT_EQ(buffer.next_char(203), 205u);
    EXPECT_EQ(buffer.previous_char(205), 203u);
    EXPECT_EQ(buffer.line_end(), "\n");
    buffer.reset("01\r\n1");
    EXPECT_EQ(buffer.line_end(), "\r\n");
}

TEST(TextBufferUndo, UndoesTypingAsOneStepAndRedoes) {
    TextBuffer buffer;
    buffer.reset("0000");
    buffer.replace(2, 2, "1", {2, 2}, true);
    buffer.replace(3, 3, "1", {3, 3}, true);
    buffer.end_typing();
    buffer.replace(0, 6, "x", {6, 0});
    EXPECT_EQ(buffer.text(), "x");
    auto caret = buffer.undo();
    ASSERT_TRUE(caret);
    EXPECT_EQ(buffer.text(), "001100");
    EXPECT_EQ(caret->cursor, 6u);
    EXPECT_EQ(caret->anchor, 0u);
    ASSERT_TRUE(buffer.undo());
    EXPECT_EQ(buffer.text(), "0000");
    EXPECT_FALSE(buffer.undo());
    ASSERT_TRUE(buffer.redo());
    EXPECT_EQ(buffer.text(), "001100");
    ASSERT_TRUE(buffer.redo());
    EXPECT_EQ(buffer.text(), "x");
    EXPECT_FALSE(buffer.redo());
}

// A window whose file dialogs and message boxes are replaced by recorders.
class Window : public ::testing::Test {
  protected:
    Window() {
        window.CommonDialog1 = [this](QWidget*, const FileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        };
        window.report_failure = [this](const QString& message) { failures.push_back(message); };
        window.confirm = [this](const QString& question) {
            questions.push_back(question);
            return confirm_answer;
        };
        window.ask_save_changes = [this](const QString& question) {
            questions.push_back(question);
            return save_answer;
        };
        window.show();
    }

    QAction* action(const char* name) { return window.findChild<QAction*>(name); }
    TextView* view() { return window.findChild<TextView*>("TextBox"); }
    QLineEdit* path_field() { return window.findChild<QLineEdit*>("txtPath"); }

    // Runs the command of action with the dialog answering file; waits for it to end.
    bool run(const char* name, const std::string& file) {
        answer = QString::fromStdString(file);
        QSignalSpy finished(&window, &frmMain::commandFinished);
        action(name)->trigger();
        if (finished.isEmpty() && !finished.wait(10000)) return false;
        return finished.first().first().toBool();
    }

    // Presses Ctrl+key (copy or cut) on widget and waits for the copy to end.
    bool copy_with(QWidget* widget, Qt::Key key) {
        QSignalSpy copied(view(), &TextView::copyFinished);
        QTest::keyClick(widget, key, Qt::ControlModifier);
        if (copied.isEmpty() && !copied.wait(10000)) return false;
        return copied.first().first().toBool();
    }

    TempFolder folder;
    TempFolder settings_folder;
    frmMain window{nullptr, QString::fromStdString(settings_folder.file("settings.ini"))};
    QString answer;
    std::vector<FileDialogRequest> requests;
    std::vector<QString> failures;
    std::vector<QString> questions;
    bool confirm_answer = true;
    frmMain::Answer save_answer = frmMain::Answer::kCancel;
};

TEST_F(Window, HasItsCaptionSizeAndFields) {
    EXPECT_EQ(window.windowTitle(), "Korvane");
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    ASSERT_NE(path_field(), nullptr);
    EXPECT_TRUE(path_field()->isReadOnly());
    EXPECT_EQ(path_field()->palette().color(QPalette::Base), QColor(227, 226, 206));
    ASSERT_NE(view(), nullptr);
    EXPECT_GT(view()->geometry().top(), path_field()->geometry().bottom());
}

TEST_F(Window, MenusHoldTheirEntriesInOrder) {
    const auto entries = [](const QMenu* menu) {
        QStringList texts;
        for (const QAction* a : menu->actions()) texts << (a->isSeparator() ? "-" : a->text());
        return texts;
    };
    const QMenu* file = window.findChild<QMenu*>("mnuFile");
    const QMenu* edit = window.findChild<QMenu*>("mnuEdit");
    const QMenu* help = window.findChild<QMenu*>("mnuHelp");
    ASSERT_TRUE(file && edit && help);
    EXPECT_EQ(file->title(), "&File");
    EXPECT_EQ(edit->title(), "&Edit");
    EXPECT_EQ(help->title(), "&Help");
    EXPECT_EQ(entries(file),
              QStringList({"Open TextFile", "Open BinaryFile", "-", "Save as TextFile",
                           "Save as BinaryFile", "-", "&Recent Files", "-", "&Exit"}));
    EXPECT_EQ(entries(edit), QStringList({"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste",
                                          "Select &All", "-", "Clear", "-", "&Go to Offset...",
                                          "&Find Bits..."}));
    EXPECT_EQ(entries(help), QStringList({"Contact Info", "-", "&About"}));
}

TEST_F(Window, ToolbarButtonsRunTheMenuCommands) {
    const QToolBar* toolbar = window.findChild<QToolBar*>("Toolbar1");
    ASSERT_NE(toolbar, nullptr);
    const char* names[] = {"mnuFileOpenTextFile", "mnuFileOpenBinaryFile", "mnuFileSaveTextFile",
                           "mnuFileSaveBinaryFile", "mnuFileExit"};
    const char* captions[] = {"Open Text", "Open Binary", "Save as Text", "Save as Binary", "EXIT"};
    ASSERT_EQ(toolbar->actions().size(), 5);
    for (int i = 0; i < 5; ++i) {
        QAction* a = toolbar->actions()[i];
        EXPECT_EQ(a, action(names[i]));
        EXPECT_EQ(a->iconText(), captions[i]);
        EXPECT_FALSE(a->icon().isNull()) << captions[i];
    }
    // Clicking the four file buttons opens their dialogs; the dialog is cancelled.
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(toolbar->widgetForAction(toolbar->actions()[i]), Qt::LeftButton);
    }
    ASSERT_EQ(requests.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(requests[i].title, captions[i]);
}

TEST_F(Window, FileCommandsAskTheirDialogsAndACancelDoesNothing) {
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
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(Window, OpensBinaryAsBitsAndSavesBothForms) {
    write_file(folder.file("small.bin"), std::string("\x05\xFF"));
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("small.bin")));
    EXPECT_EQ(view()->text(), "0000010111111111");
    EXPECT_EQ(path_field()->text().toStdString(), folder.file("small.bin"));

    // A file of many rows: saved as binary it is the file opened, saved as text one
    // unbroken line.
    const std::string data = testing::random_bytes(100 * kViewColumns + 5, 7);
    write_file(folder.file("data.bin"), data);
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("data.bin")));
    ASSERT_TRUE(run("mnuFileSaveBinaryFile", folder.file("copy.bin")));
    EXPECT_TRUE(read_file(folder.file("copy.bin")) == data);
    ASSERT_TRUE(run("mnuFileSaveTextFile", folder.file("data.txt")));
    EXPECT_TRUE(read_file(folder.file("data.txt")) == bits_of(data));
    EXPECT_EQ(path_field()->text().toStdString(), folder.file("data.txt"));

    // An empty file gives an empty view.
    write_file(folder.file("empty.bin"), "");
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("empty.bin")));
    EXPECT_EQ(view()->text(), "");
    EXPECT_TRUE(failures.empty());
}

TEST_F(Window, SavesTypedTextAsBinaryOverALongerFile) {
    write_file(folder.file("out.bin"), std::string(100, 'x'));
    QTest::keyClicks(view(), "1 0 1");
    ASSERT_TRUE(run("mnuFileSaveBinaryFile", folder.file("out.bin")));
    EXPECT_EQ(read_file(folder.file("out.bin")), "\xA0");
    view()->set_text("");
    ASSERT_TRUE(run("mnuFileSaveBinaryFile", folder.file("out.bin")));
    EXPECT_EQ(read_file(folder.file("out.bin")), "");
}

TEST_F(Window, EditingKeysChangeWhatTheySayAndNothingElse) {
    const std::string row(kViewColumns, '0');
    struct Case {
        std::string text;
        std::size_t cursor;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        std::string typed;  // typed after the keys
        std::string result;
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return std::pair{k, m};
    };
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
        view()->set_text(c.text);
        view()->set_caret(c.cursor, c.cursor);
        for (const auto& [k, m] : c.keys) QTest::keyClick(view(), k, m);
        QTest::keyClicks(view(), QString::fromLatin1(c.typed));
        EXPECT_EQ(view()->text(), c.result) << c.text.size() << " bytes, at " << c.cursor;
    }
    // A character the view shows is typed as its byte, any other in UTF-8.
    view()->set_text("0");
    view()->set_caret(1, 1);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                    QStringLiteral("\u00E9\u20AC"));
    QApplication::sendEvent(view(), &typed);
    EXPECT_EQ(view()->text(), "0\xE9\xE2\x82\xAC");

    view()->set_text("0000");
    view()->set_caret(4, 4);
    QTest::keyClicks(view(), "1011");
    EXPECT_EQ(view()->text(), "00001011");
    QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view()->text(), "0000");
    QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view()->text(), "00001011");
}

TEST_F(Window, AFailedCommandLeavesTheViewAndReportsWhy) {
    view()->set_text("0101");
    path_field()->setText("before");
    const std::string missing = folder.file("missing.bin");
    EXPECT_FALSE(run("mnuFileOpenBinaryFile", missing));
    EXPECT_FALSE(run("mnuFileOpenTextFile", folder.file("missing.txt")));
    const std::string nowhere = folder.file("nowhere/out.bin");
    EXPECT_FALSE(run("mnuFileSaveBinaryFile", nowhere));
    // A file too large for the view (sparse, so the test stays small on disk).
    const std::string huge = folder.file("huge.bin");
    write_file(huge, "");
    std::filesystem::resize_file(huge, kMaxViewChars / 8 + 1);
    EXPECT_FALSE(run("mnuFileOpenBinaryFile", huge));

    EXPECT_EQ(view()->text(), "0101");
    EXPECT_EQ(path_field()->text(), "before");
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
    path_field()->setText("some/file.txt");
    action("mnuEditClear")->trigger();
    EXPECT_EQ(view()->text(), "");
    EXPECT_EQ(path_field()->text(), "");
}

TEST_F(Window, ExitClosesTheWindow) {
    ASSERT_TRUE(window.isVisible());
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
        QTest::keyClick(text_box, Qt::Key_Home, Qt::ControlModifier);
        keys(text_box, Qt::Key_Down, 5);
        keys(text_box, Qt::Key_Down, 30, Qt::ShiftModifier);
    };
    const auto saved = [&] {
        EXPECT_TRUE(run("mnuFileSaveTextFile", folder.file("out.txt")));
        return read_file(folder.file("out.txt"));
    };

    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("data.bin")));
    select_across_rows();
    QTest::keyClick(text_box, Qt::Key_Delete);
    EXPECT_EQ(saved().size(), bits.size() - 2880);
    QTest::keyClick(text_box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(saved() == bits);

    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("data.bin")));
    select_across_rows();
    copy_with(text_box, Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), bits.substr(480, 2880));
    QTest::keyClick(text_box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(saved() == bits);

    QTest::keyClick(text_box, Qt::Key_A, Qt::ControlModifier);
    copy_with(text_box, Qt::Key_C);
    EXPECT_TRUE(QApplication::clipboard()->text().toStdString() == bits);
}

TEST_F(Window, TextFilesRoundTripByteForByte) {
    std::string every_byte;
    for (int b = 0; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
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
    ASSERT_TRUE(run("mnuFileSaveTextFile", folder.file("a.txt")));
    EXPECT_EQ(read_file(folder.file("b.txt")), "0000010111111111");
    EXPECT_EQ(std::filesystem::hard_link_count(folder.file("a.txt")), 2u);

    ASSERT_EQ(mkfifo(folder.file("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder.file("pipe"), folder.file("to-pipe"));
    for (const char* name : {"pipe", "to-pipe"}) {
        const int reader = open(folder.file("pipe").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        ASSERT_TRUE(run("mnuFileSaveBinaryFile", folder.file(name)));
        char got[8] = {};
        EXPECT_EQ(::read(reader, got, sizeof got), 2) << name;
        EXPECT_EQ(std::string(got, 2), "\x05\xFF") << name;
        close(reader);
        EXPECT_TRUE(std::filesystem::is_fifo(folder.file("pipe"))) << name;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("to-pipe")));
    EXPECT_EQ(folder.listing(), "a.txt b.txt in.bin pipe to-pipe ");
}

TEST_F(Window, FieldsSitAtTheirPlacesInTheClientArea) {
    // Positions and sizes in twips, 15 to a pixel, measured from the top left corner of
    // the area below the menu bar.
    const auto px = [](int x, int y, int w, int h) {
        return QRect(x / 15, y / 15, w / 15, h / 15);
    };
    const int menu_height = window.menuBar()->height();
    const auto placed = [&](const char* name) {
        const QWidget* w = window.findChild<QWidget*>(name);
        return QRect(w->mapTo(&window, QPoint(0, 0)) - QPoint(0, menu_height), w->size());
    };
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
        QSignalSpy finished(sender, signal);
        start();
        EXPECT_TRUE(window.work().running());
        // The view takes no edits meanwhile.
        QTest::keyClicks(view(), "1");
        ASSERT_NE(window.work().dialog(), nullptr);
        window.work().dialog()->findChild<QPushButton*>()->click();
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_FALSE(finished.first().first().toBool());
    };
    for (const char* command : {"mnuFileSaveTextFile", "mnuFileSaveBinaryFile"}) {
        answer = QString::fromStdString(folder.file("old.txt"));
        cancelled([&] { action(command)->trigger(); }, &window, &frmMain::commandFinished);
    }
    // A pipe that nobody reads: the save waits for a reader until it is cancelled.
    ASSERT_EQ(mkfifo(folder.file("pipe").c_str(), 0600), 0);
    answer = QString::fromStdString(folder.file("pipe"));
    cancelled([&] { action("mnuFileSaveBinaryFile")->trigger(); }, &window,
              &frmMain::commandFinished);
    answer = QString::fromStdString(folder.file("other.bin"));
    cancelled([&] { action("mnuFileOpenBinaryFile")->trigger(); }, &window,
              &frmMain::commandFinished);
    view()->select_all();
    cancelled([&] { view()->copy(); }, view(), &TextView::copyFinished);

    EXPECT_EQ(read_file(folder.file("old.txt")), "old");
    EXPECT_EQ(folder.listing(), "big.bin old.txt other.bin pipe ");
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("pipe")));
    EXPECT_TRUE(view()->text() == shown);
    EXPECT_EQ(path_field()->text().toStdString(), folder.file("big.bin"));
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_TRUE(failures.empty());

    // Not cancelled, the copy runs while the window goes on answering, and the
    // clipboard gets every character.
    QSignalSpy copied(view(), &TextView::copyFinished);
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
    ASSERT_TRUE(window.work().running());
    action("mnuFileExit")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.work().running());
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const auto& s : shortcuts) {
        requests.clear();
        QTest::keyClick(view(), s.key, s.modifiers);
        ASSERT_EQ(requests.size(), 1u) << s.title;
        EXPECT_EQ(requests[0].title, s.title);
        EXPECT_EQ(requests[0].folder, "");
    }

    std::filesystem::create_directory(folder.file("sub"));
    write_file(folder.file("sub/in.bin"), "A");
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("sub/in.bin")));
    action("mnuEditClear")->trigger();
    requests.clear();
    answer.clear();
    action("mnuFileSaveTextFile")->trigger();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].folder.toStdString(), folder.file("sub"));

    // The cleared text is a change: Ctrl+Q asks first, and Cancel keeps the window.
    QTest::keyClick(view(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(questions.size(), 1u);
    save_answer = frmMain::Answer::kDiscard;
    QTest::keyClick(view(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(Window, PicturesAreDrawnForOrdinaryAndDoubleDensityScreens) {
    for (const QAction* a : window.findChild<QToolBar*>("Toolbar1")->actions()) {
        const QList<QSize> sizes = a->icon().availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(32, 32))) << a->iconText().toStdString();
        EXPECT_TRUE(sizes.contains(QSize(64, 64))) << a->iconText().toStdString();
    }
}

// Runs inspect on the modal dialog that trigger opens; inspect must close it.
template <typename Dialog>
bool inspect_modal(QAction* trigger, const std::function<void(Dialog&)>& inspect) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        inspect(*dialog);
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
        EXPECT_GT(about.lblTitle->font().pointSizeF(), about.lblVersion->font().pointSizeF());
        EXPECT_EQ(about.lblVersion->text(), "Version 0.2.5 Beta");
        EXPECT_FALSE(about.lblProgrammer->text().isEmpty());
        EXPECT_TRUE(about.lblProgrammer->font().bold());
        EXPECT_EQ(about.lblDescription->text(),
                  "Converts Text files To Binary files and Binary files To Text files.");
        EXPECT_EQ(about.cmdOK->text(), "OK");
        EXPECT_TRUE(about.cmdOK->isDefault());
        EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);
        QTest::keyClick(&about, Qt::Key_Escape);
        closed_by_escape = !about.isVisible();
    });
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
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
