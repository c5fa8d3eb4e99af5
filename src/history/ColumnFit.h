#pragma once

class QTreeWidget;

// Each column as wide as the list's own measure would make it, each distinct text measured once:
// the list's measure takes every row again, a tenth of the opening with 1,000 exams. Rows alike
// but for their texts measure alike.
void fitColumnsToTexts(QTreeWidget* list);

// The same now where the list is in view with its window, else when it next comes into view: a
// list on a tab behind another is not measured until the tab is brought to the front.
void fitColumnsWhenShown(QTreeWidget* list);
