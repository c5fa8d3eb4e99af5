#pragma once

#include "store/ItemKey.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QPrinter;
class QWidget;

// The printed item: one A4 page laid out in millimetres with the question, the answers and the
// explanation. The exam window fills the texts; printing draws them with the fixed parts of the page.
class ItemReportPage {
public:
    ItemReportPage();
    ~ItemReportPage();

    QStringList ppMemo1; // question block
    QString ppLabel4;    // product and exam title line
    QString ppLabel1;    // item number line
    QStringList ppMemo2; // answers and explanation block
    QString ppLabel5;    // footer product name

    // Asks for the printer through the print dialog, then prints one page; Cancel prints nothing.
    // What the dialog chose stays in effect for the next print.
    void print(QWidget* parent);

    // The report's own page settings: A4, 6.35 mm margins, document name "Report".
    static void preparePrinter(QPrinter& printer);
    // Draws the page on a printer already prepared; what does not fit is cut at the page's foot.
    void render(QPrinter& printer) const;

private:
    std::unique_ptr<QPrinter> printer_; // made at the first print, kept for the next
};

// The answers and explanation block: a and b always, c to f only when not empty, an empty line
// after each of the six slots, one more, then the explanation.
QStringList answersBlock(const std::array<QString, 6>& answers, const QString& explanation);

// The same block for an item of another kind, as the candidate sees it: a line to write the answer
// on, each text to match with a line and the texts to choose from, or the texts to put in order, each
// with a line for its place; shown holds those texts in the order the window shows them. Then an
// empty line and the explanation.
QStringList kindAnswersBlock(const ItemKey& key, const QStringList& shown, const QString& explanation);
