#pragma once

#include <QImage>
#include <QString>

// The picture of an item's exhibit 1 or 2, read from the folder its table's pictures lie in: the
// program folder for the bank, the user's data folder for the user's own questions. Throws
// VeldraError naming the exhibit and the item when the name leads outside that folder or the
// picture cannot be read, so that the window showing it and the sheet printing it say the same.
QImage readExhibit(bool fromUserSet, int exhibit, const QString& name, qint64 itemId);
