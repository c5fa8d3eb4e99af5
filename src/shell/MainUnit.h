#pragma once

#include "platform/OnDemand.h"

#include <QDialog>

class QLabel;
class ShapeButton;
class TSamplerForm;
class TTestForm;

// The start window: the program's main window. Closing it ends the program.
class TMainForm : public QDialog {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);

    QLabel* Logo = nullptr;
    ShapeButton* StartTestBtn = nullptr;
    ShapeButton* SamplerBtn = nullptr;
    ShapeButton* fcShapeBtn3 = nullptr;

    // The windows its buttons open, handed to it once they are made (it is made first of all).
    TTestForm* TestForm = nullptr;
    OnDemand<TSamplerForm>* SamplerForm = nullptr;

    void StartTestBtnClick();
    void SamplerBtnClick();
    void fcShapeBtn3Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Makes the folder of the program file the current directory, so that its tables are found there.
// Returns false when that fails; start-up goes on regardless.
bool makeProgramFolderCurrent();
