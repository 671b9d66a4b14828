/*
 * Builds the two dialogs of the Help menu, with shared helpers for the separator line, the OK
 * button and the centred row. Each constructor creates its widgets as children of the dialog,
 * which deletes them along with itself, and stacks them in a vertical layout that also dictates
 * the dialog's size. OK ends a dialog through accept(), which returns control to the caller's
 * exec().
 */
#include "converter/help_dialogs.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "converter/pictures.h"
#include "converter/version.h"

namespace korvane {

namespace {

// A dialog with a title bar and no window buttons.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

QFrame* horizontal_line(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// As the default button it also answers the Enter key.
QPushButton* ok_button(QDialog* dialog, const char* name) {
    auto* button = new QPushButton(QStringLiteral("OK"), dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    return button;
}

// Equal stretches on both sides keep the widget in the middle. The row has no parent until the
// caller adds it to a layout, which then owns it.
QHBoxLayout* centred(QWidget* widget) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(widget);
    row->addStretch();
    return row;
}

}  // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner, kDialogFlags) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Korvane"));

    lblTitle = new QLabel(QStringLiteral("Korvane"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title_font(QStringLiteral("Times New Roman"));
    // The style hint steers the choice of a substitute towards a serif font where Times New Roman
    // is not installed.
    title_font.setStyleHint(QFont::Serif);
    title_font.setPointSizeF(15.75);
    title_font.setBold(true);
    lblTitle->setFont(title_font);
    lblTitle->setAlignment(Qt::AlignCenter);

    lblVersion =
        new QLabel(QStringLiteral("Version ") + QString::fromStdString(version_text()), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);

    lblProgrammer = new QLabel(QStringLiteral("Written by the Quarvel developers"), this);
    lblProgrammer->setObjectName(QStringLiteral("lblProgrammer"));
    QFont bold = lblProgrammer->font();
    bold.setBold(true);
    lblProgrammer->setFont(bold);
    lblProgrammer->setAlignment(Qt::AlignCenter);

    lblDescription = new QLabel(
        QStringLiteral("Converts Text files To Binary files and Binary files To Text files."),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignCenter);
    // A wrapped label has no natural width of its own; fixing it at 240 pixels settles the line
    // breaks and so the height the layout reserves.
    lblDescription->setFixedWidth(240);

    // OK is the default button, and Escape (the cancel key) closes the dialog as well.
    cmdOK = ok_button(this, "cmdOK");

    auto* layout = new QVBoxLayout(this);
    // Holds the dialog at the layout's size hint, so the user cannot resize it and it follows its
    // contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblTitle);
    layout->addWidget(lblVersion);
    layout->addWidget(horizontal_line(this));
    layout->addWidget(lblProgrammer);
    layout->addWidget(lblDescription);
    layout->addWidget(horizontal_line(this));
    layout->addLayout(centred(cmdOK));
}

frmContact::frmContact(QWidget* owner) : QDialog(owner, kDialogFlags) {
    setObjectName(QStringLiteral("frmContact"));
    setWindowTitle(QStringLiteral("Contact Info"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(picture_icon(Picture::kContact).pixmap(32, 32));
    // Keeps the picture level with the first of the three text lines.
    Image1->setAlignment(Qt::AlignTop);

    lblInfo = new QLabel(QStringLiteral("Questions and suggestions about Korvane are welcome.\n"
                                        "Please send them to the Quarvel developers\n"
                                        "through the project's issue tracker."),
                         this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));

    Command1 = ok_button(this, "Command1");

    auto* info_row = new QHBoxLayout;
    info_row->addWidget(Image1);
    info_row->addSpacing(8);
    info_row->addWidget(lblInfo);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(info_row);
    layout->addWidget(horizontal_line(this));
    layout->addLayout(centred(Command1));

    // Centred on the screen rather than on the owner.
    adjustSize();
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        // Needs the final size, hence adjustSize() first. With an available area of 1920 by 1040
        // at the origin and a dialog of 300 by 140, (959, 519) minus (149, 69) puts the corner at
        // (810, 450).
        move(screen->availableGeometry().center() - rect().center());
    }
}

}  // namespace korvane
