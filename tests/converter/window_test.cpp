// The window under Qt's offscreen platform.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <filesystem>

#include "converter/bit_conversion.h"
#include "converter/frm_main.h"
#include "converter/help_dialogs.h"
#include "converter/text_view.h"
#include "converter/view_loading.h"
#include "converter/view_rows.h"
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

QString view_text(const TextView& view) {
    QString text;
    view.visit_text([&](QStringView piece) { text += piece; });
    return text;
}

TEST(DisplayRows, CutsLongLinesAndMarksTheCuts) {
    const QString long_line(kRowChars * 3 + 5, u'1');
    const DisplayRows rows = split_rows(long_line);
    EXPECT_EQ(rows.text.count(u'\n'), 3);
    EXPECT_EQ(rows.continued, (std::vector<bool>{true, true, true, false}));

    struct Case {
        QString text;
        QString rows;
        std::vector<bool> continued;
    };
    const QString full(kRowChars, u'0');
    const Case cases[] = {
        {"", "", {false}},
        {"01\r\n10\r0\n", "01\n10\n0\n", {false, false, false, false}},
        {full, full, {false}},
        {full + "\n1", full + "\n1", {false, false}},
        {full + "1", full + "\n1", {true, false}},
        {QStringLiteral("a\u2029b"), "a\nb", {false, false}},
    };
    for (const auto& c : cases) {
        const DisplayRows r = split_rows(c.text);
        EXPECT_EQ(r.text, c.rows) << c.text.left(20).toStdString();
        EXPECT_EQ(r.continued, c.continued) << c.text.left(20).toStdString();
    }
}

TEST(TextViewRows, GivesBackTheTextWithoutTheDisplayBreaks) {
    const QString long_line(kRowChars * 2 + 7, u'1');
    const QString texts[] = {"", "0101", long_line, long_line + "\n\n" + long_line + "\nab\n",
                             "x\n" + long_line};
    for (const QString& text : texts) {
        TextView view;
        view.show_rows(split_rows(text));
        EXPECT_EQ(view_text(view), text) << text.size() << " characters";
    }
}

TEST(TextViewRows, ShowsBitsInScreenLinesOfTwelveBytes) {
    TextView view;
    view.resize(737, 400);
    view.show_rows(split_rows(QString(kRowChars + 40, u'0')));
    view.show();
    QApplication::processEvents();
    const QTextLayout* layout = view.document()->firstBlock().layout();
    ASSERT_GT(layout->lineCount(), 1);
    for (int i = 0; i < layout->lineCount(); ++i) {
        EXPECT_EQ(layout->lineAt(i).textLength(), kViewColumns) << "line " << i;
    }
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

    frmMain window;
    QString answer;
    std::vector<FileDialogRequest> requests;
    std::vector<QString> failures;
    TempFolder folder;
};

TEST_F(Window, HasItsCaptionSizeAndFields) {
    EXPECT_EQ(window.windowTitle(), "Korvane");
    EXPECT_EQ(window.size(), QSize(754, 554));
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
    EXPECT_EQ(entries(file), QStringList({"Open TextFile", "Open BinaryFile", "-",
                                          "Save as TextFile", "Save as BinaryFile", "-", "&Exit"}));
    EXPECT_EQ(entries(edit), QStringList({"Clear"}));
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
    view()->setPlainText("0101");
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
    EXPECT_EQ(view()->toPlainText(), "0101");
    EXPECT_EQ(path_field()->text(), "before");
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(Window, OpensBinaryAsBitsAndSavesBothForms) {
    write_file(folder.file("small.bin"), std::string("\x05\xFF"));
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("small.bin")));
    EXPECT_EQ(view()->toPlainText(), "0000010111111111");
    EXPECT_EQ(path_field()->text().toStdString(), folder.file("small.bin"));

    // A file of several rows: saved as binary it is the file opened, saved as text
    // one unbroken line.
    const std::string data = testing::random_bytes(3 * kRowChars / 8 + 5, 7);
    write_file(folder.file("data.bin"), data);
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("data.bin")));
    EXPECT_GT(view()->blockCount(), 3);
    ASSERT_TRUE(run("mnuFileSaveBinaryFile", folder.file("copy.bin")));
    EXPECT_EQ(read_file(folder.file("copy.bin")), data);
    ASSERT_TRUE(run("mnuFileSaveTextFile", folder.file("data.txt")));
    EXPECT_EQ(read_file(folder.file("data.txt")), bits_of(data));
    EXPECT_EQ(path_field()->text().toStdString(), folder.file("data.txt"));

    // An empty file gives an empty view.
    write_file(folder.file("empty.bin"), "");
    ASSERT_TRUE(run("mnuFileOpenBinaryFile", folder.file("empty.bin")));
    EXPECT_EQ(view()->toPlainText(), "");
    EXPECT_TRUE(failures.empty());
}

TEST_F(Window, OpensAndSavesTextAsItStands) {
    const std::string line(kRowChars * 2 + 11, '1');
    const std::string text = "10 01\n" + line + "\n\n" + line + "\nend \xC3\xA9";
    write_file(folder.file("in.txt"), text);
    ASSERT_TRUE(run("mnuFileOpenTextFile", folder.file("in.txt")));
    ASSERT_TRUE(run("mnuFileSaveTextFile", folder.file("out.txt")));
    EXPECT_EQ(read_file(folder.file("out.txt")), text);

    write_file(folder.file("crlf.txt"), "10\r\n01\r\n");
    ASSERT_TRUE(run("mnuFileOpenTextFile", folder.file("crlf.txt")));
    ASSERT_TRUE(run("mnuFileSaveTextFile", folder.file("lf.txt")));
    EXPECT_EQ(read_file(folder.file("lf.txt")), "10\n01\n");
}

TEST_F(Window, SavesTypedTextAsBinaryOverALongerFile) {
    write_file(folder.file("out.bin"), std::string(100, 'x'));
    QTest::keyClicks(view(), "1 0 1");
    ASSERT_TRUE(run("mnuFileSaveBinaryFile", folder.file("out.bin")));
    EXPECT_EQ(read_file(folder.file("out.bin")), "\xA0");
    view()->clear();
    ASSERT_TRUE(run("mnuFileSaveBinaryFile", folder.file("out.bin")));
    EXPECT_EQ(read_file(folder.file("out.bin")), "");
}

TEST_F(Window, EditsAcrossRowsKeepTheLineBreaksTheUserSees) {
    const std::string data = testing::random_bytes(2 * kRowChars / 8, 3);
    write_file(folder.file("data.bin"), data);
    const std::string bits = bits_of(data);
    const auto saved_after = [&](int position, Qt::Key key) {
        EXPECT_TRUE(run("mnuFileOpenBinaryFile", folder.file("data.bin")));
        QTextCursor cursor = view()->textCursor();
        cursor.setPosition(position);
        view()->setTextCursor(cursor);
        QTest::keyClick(view(), key);
        EXPECT_TRUE(run("mnuFileSaveTextFile", folder.file("out.txt")));
        return read_file(folder.file("out.txt"));
    };
    const int row_end = static_cast<int>(kRowChars);
    // A line break typed into the first row, and at the end of it.
    EXPECT_EQ(saved_after(10, Qt::Key_Return), bits.substr(0, 10) + "\n" + bits.substr(10));
    EXPECT_EQ(saved_after(row_end, Qt::Key_Return),
              bits.substr(0, kRowChars) + "\n" + bits.substr(kRowChars));
    // Joining the two rows of one line changes nothing.
    EXPECT_EQ(saved_after(row_end + 1, Qt::Key_Backspace), bits);
    EXPECT_EQ(saved_after(row_end, Qt::Key_Delete), bits);
}

TEST_F(Window, JoiningALineWithACutRowKeepsTheRest) {
    const std::string line(kRowChars + 10, '1');
    write_file(folder.file("in.txt"), "00\n" + line + "\n01");
    ASSERT_TRUE(run("mnuFileOpenTextFile", folder.file("in.txt")));
    QTextCursor cursor = view()->textCursor();
    cursor.setPosition(3);
    view()->setTextCursor(cursor);
    QTest::keyClick(view(), Qt::Key_Backspace);
    ASSERT_TRUE(run("mnuFileSaveTextFile", folder.file("out.txt")));
    EXPECT_EQ(read_file(folder.file("out.txt")), "00" + line + "\n01");
}

TEST_F(Window, AFailedCommandLeavesTheViewAndReportsWhy) {
    view()->setPlainText("0101");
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

    EXPECT_EQ(view()->toPlainText(), "0101");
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
    view()->setPlainText("0101");
    path_field()->setText("some/file.txt");
    action("mnuEditClear")->trigger();
    EXPECT_EQ(view()->toPlainText(), "");
    EXPECT_EQ(path_field()->text(), "");
}

TEST_F(Window, ExitClosesTheWindow) {
    ASSERT_TRUE(window.isVisible());
    action("mnuFileExit")->trigger();
    EXPECT_FALSE(window.isVisible());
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
