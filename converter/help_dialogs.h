// The dialogs of the Help menu.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace korvane {

// About Korvane: title, version, credit and what the program does.
class frmAbout : public QDialog {
    Q_OBJECT

  public:
    explicit frmAbout(QWidget* owner);

    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblProgrammer;
    QLabel* lblDescription;
    QPushButton* cmdOK;
};

// Where to send questions.
class frmContact : public QDialog {
    Q_OBJECT

  public:
    explicit frmContact(QWidget* owner);

    QLabel* lblInfo;
    QLabel* Image1;
    QPushButton* Command1;
};

}  // namespace korvane
