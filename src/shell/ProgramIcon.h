#pragma once

#include <QIcon>
#include <QString>

// The program's icon, read from where installing put it: PREFIX/share/icons/hicolor beside the
// program folder PREFIX/lib/veldra4. Looking it up through the desktop's icon theme instead would
// parse the theme's whole index at every start, and finds nothing for a copy that was never
// installed; such a copy gets no icon of its own.
QIcon programIcon(const QString& programFolder);
