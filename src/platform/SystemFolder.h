#pragma once

#include <QString>

// The Windows folder; elsewhere the program's own folder, which ships what Windows would hold
// there (the calculator).
QString windowsDirectory();
