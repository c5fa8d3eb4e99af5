/*
 * Finds a desktop calculator by trying a fixed list of program names in order and returning the
 * first executable found in the given folders or on the PATH. The same list is named in the
 * message given when none is found.
 */
#include "CalculatorSearch.h"

#include <QStandardPaths>

QStringList calculatorNames()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("xcalc"), QStringLiteral("qalculate-gtk")};
}

QString findCalculator(const QStringList& folders)
{
    for (const QString& name : calculatorNames()) {
        const QString path = QStandardPaths::findExecutable(name, folders);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

QString noCalculatorMessage()
{
    return QStringLiteral("No calculator is installed. Install one of these programs: %1.\n"
                          "Or choose another program as the calculator under File > Options.")
        .arg(calculatorNames().join(QStringLiteral(", ")));
}
