#pragma once

#include <QString>
#include <QStringList>

// The desktop calculators Calc.exe looks for, in the order it tries them.
QStringList calculatorNames();

// The full path of the first of those found in these folders (the PATH's when none are given);
// empty when there is none.
QString findCalculator(const QStringList& folders = {});

// What Calc.exe says when no calculator is installed.
QString noCalculatorMessage();
