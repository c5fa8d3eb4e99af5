#pragma once

#include "exam/ExhibitWindow.h"

// The window of exhibit 2: resizable, at its own place on the screen.
class TPict2Form : public ExhibitWindow {
    Q_OBJECT

public:
    explicit TPict2Form(QWidget* parent = nullptr);
};
