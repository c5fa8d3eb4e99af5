/*
 * Prints the graded exam's missed and marked items as a paginated study sheet. printStudySheet
 * gathers a StudyItem for every item that is wrong or marked, from the session's answer sheet and
 * the current set's columns. It reads exhibit pictures only once the print dialog is accepted.
 * studyItemHeading and studyItemText turn each item into a heading and paragraphs, and the first
 * empty paragraph parts the question from the answers. StudySheet::render then lays out every page
 * in millimetres before drawing any, so that each footer can give the total page count.
 */
#include "grading/StudySheet.h"

#include "exam/ExamSession.h"
#include "exam/ExhibitPicture.h"
#include "grading/Grading.h"
#include "platform/Dialogs.h"
#include "platform/PagePainter.h"
#include "store/CurrentExam.h"
#include "store/Error.h"
#include "store/Fields.h"

#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace {

// The text column's left edge and width in millimetres, shared by the text, the pictures and the
// header and footer rules.
constexpr double LeftMm = 12.700;
constexpr double BlockWidthMm = 168.275;
// The body starts below the header band, whose rule is at 21 mm; the footer band is kept free at
// the page's foot.
constexpr double BodyTopMm = 30.0;
constexpr double FooterBandMm = 12.0;
constexpr double HeadingGapMm = 1.5;
constexpr double ItemGapMm = 6.0;
// A heading is not left alone at a page's foot: it goes over with this many lines of its item.
constexpr int LinesKeptWithHeading = 2;

constexpr double PictureGapMm = 2.0;
constexpr double PictureMaxHeightMm = 110.0;
// About 3.78 screen dots to the millimetre, so an exhibit 378 dots wide prints 100 mm wide.
constexpr double ScreenDotsPerMm = 96.0 / 25.4;

// A run of a text block's lines placed on a page.
struct Placed {
    const TextBlock* block;
    // first is the first line placed and last is one past the final line, as drawLines takes them;
    // y is the run's top in millimetres.
    int first;
    int last;
    double y;
};

struct PlacedPicture {
    const QImage* picture;
    QRectF mm;
};

struct SheetPage {
    std::vector<Placed> runs;
    std::vector<PlacedPicture> pictures;
};

// An exhibit at the size it has on the screen, made smaller where it would not fit the column or a
// good part of the page.
QSizeF printedSizeMm(const QImage& picture)
{
    // Example: an 800 by 600 image is 211.7 by 158.75 mm, too wide and too tall, so it is scaled
    // by the smaller factor, 110 / 158.75, to 146.7 by 110 mm.
    QSizeF size(picture.width() / ScreenDotsPerMm, picture.height() / ScreenDotsPerMm);
    return size.width() <= BlockWidthMm && size.height() <= PictureMaxHeightMm
               ? size
               : size.scaled(BlockWidthMm, PictureMaxHeightMm, Qt::KeepAspectRatio);
}

// The candidate's answer to an item of another kind and the key, in words.
QStringList kindAnswerLines(const ItemKey& key, const QString& response)
{
    QStringList lines;
    lines << QStringLiteral("Your answer: ") +
                 (isAnswered(key, response) ? responseInWords(key, response) : QStringLiteral("no answer"));
    // Each left entry is shown with the right entry whose index the response gives at its
    // position; a missing or out-of-range index shows (none). With three pairs and a response of
    // two indices, the third pair shows (none).
    if (key.kind == ItemKind::Matching) {
        const QStringList rights = matchRights(key);
        const std::vector<int> chosen = indicesFromText(response);
        for (size_t i = 0; i < key.pairs.size(); ++i) {
            const int r = i < chosen.size() ? chosen[i] : -1;
            lines << QStringLiteral("      %1 %2 %3")
                         .arg(key.pairs[i].left, QChar(0x2192),
                              r >= 0 && r < rights.size() ? rights[r] : QStringLiteral("(none)"));
        }
    }
    lines << QStringLiteral("Correct answer: ") + keyInWords(key);
    return lines;
}

} // namespace

QString studyItemHeading(const StudyItem& item)
{
    // Section numbers start at 1; a number outside the current sections leaves the section out of
    // the heading.
    const QString section =
        item.section >= 1 && item.section <= sectionCount() ? currentSections()[item.section - 1] : QString();
    // A choice item counts as answered when any letter is chosen.
    const bool answered = item.kindKey ? isAnswered(*item.kindKey, item.response)
                                       : std::find(item.chosen.begin(), item.chosen.end(), true) != item.chosen.end();
    // Not answered is tested before correctness, so an unanswered item never reads as correct or
    // incorrect.
    QString state = !answered      ? QStringLiteral("not answered")
                    : item.correct ? QStringLiteral("answered correctly")
                                   : QStringLiteral("answered incorrectly");
    if (item.marked)
        state += QStringLiteral(", marked");
    // The first arg puts the item number in %1; the second fills %2 and %3 at once. With no
    // section this gives "Item 4: not answered".
    return QStringLiteral("Item %1%2: %3")
        .arg(item.item)
        .arg(section.isEmpty() ? QString() : QStringLiteral(", ") + section, state);
}

QStringList studyItemText(const StudyItem& item)
{
    QStringList lines{item.question};
    // The exhibit problems stay in the question's paragraphs; the empty paragraph after them is
    // where render splits the question from the answers.
    lines << item.exhibitProblems << QString();
    if (item.kindKey)
        lines << kindAnswerLines(*item.kindKey, item.response);
    // Runs only for a choice item, since the kind lines above take the place of its letters.
    for (int n = 0; n < 6 && !item.kindKey; ++n) {
        if (n >= 2 && item.answers[n].isEmpty())
            continue;
        QStringList marks;
        if (item.key[n])
            marks << QStringLiteral("correct answer");
        if (item.chosen[n])
            marks << QStringLiteral("your answer");
        QString line = QStringLiteral("%1.  %2").arg(QChar('a' + n)).arg(item.answers[n]);
        if (!marks.isEmpty())
            line += QStringLiteral("   [") + marks.join(QStringLiteral(", ")) + QLatin1Char(']');
        lines << line;
        if (!item.feedback[n].isEmpty())
            lines << QStringLiteral("      Feedback: ") + item.feedback[n];
    }
    // These empty paragraphs fall in the answers block and only add a blank line before each.
    if (!item.explanation.isEmpty())
        lines << QString() << QStringLiteral("Explanation: ") + item.explanation;
    if (!item.note.isEmpty())
        lines << QString() << QStringLiteral("Note: ") + item.note;
    return lines;
}

QString pageNumberText(int page, int pages)
{
    return QStringLiteral("Page %1 of %2").arg(page).arg(pages);
}

void StudySheet::preparePrinter(QPrinter& printer)
{
    prepareReportPage(printer, QStringLiteral("Study Sheet"));
}

int StudySheet::render(QPrinter& printer) const
{
    QPainter p;
    if (!p.begin(&printer))
        throw VeldraError(QStringLiteral("The study sheet could not be printed."));
    const Page page(printer);
    const QFont text = pointFont(QStringLiteral("Arial"), 10);
    const QFont bold = pointFont(QStringLiteral("Arial"), 10, true);
    // Everything below this is the footer band: a run is placed only while its last line ends at
    // or above it.
    const double bottom = page.heightMm() - FooterBandMm;

    // Laid out whole first, so that every footer can give the number of pages.
    std::vector<std::unique_ptr<TextBlock>> blocks;
    std::vector<SheetPage> pages(1);
    double y = BodyTopMm;
    const auto newPage = [&] {
        pages.emplace_back();
        y = BodyTopMm;
    };
    // A block carried onto the next page starts it with `carried` (when given), so that a page never
    // begins with the middle of an item that the reader cannot name.
    const auto place = [&](const TextBlock& block, const TextBlock* carried) {
        int first = 0;
        while (first < block.lineCount()) {
            int last = first;
            double height = 0;
            while (last < block.lineCount() && y + height + block.lineHeightMm(last) <= bottom)
                height += block.lineHeightMm(last++);
            if (last == first) {
                // Not one more line fits here; a line taller than a whole page is drawn anyway.
                if (y > BodyTopMm) {
                    // Restarting at the body top means the next pass either fits a line or forces
                    // one, so the loop always moves on.
                    newPage();
                    continue;
                }
                height = block.lineHeightMm(last++);
            }
            pages.back().runs.push_back({&block, first, last, y});
            y += height;
            first = last;
            // Lines remain, so the page is full: the rest continues on a new page, under the
            // continued heading when one is given.
            if (first < block.lineCount()) {
                newPage();
                if (carried) {
                    pages.back().runs.push_back({carried, 0, carried->lineCount(), y});
                    y += carried->heightMm() + HeadingGapMm;
                }
            }
        }
    };
    const auto placePicture = [&](const QImage& picture, const TextBlock& carried) {
        const QSizeF size = printedSizeMm(picture);
        y += PictureGapMm;
        // A picture moves to a new page, under the continued heading, only when it would cross the
        // footer and the page already holds something; at the body top it is placed even if
        // taller.
        if (y > BodyTopMm && y + size.height() > bottom) {
            newPage();
            pages.back().runs.push_back({&carried, 0, carried.lineCount(), y});
            y += carried.heightMm() + HeadingGapMm;
        }
        pages.back().pictures.push_back({&picture, QRectF(QPointF(LeftMm, y), size)});
        y += size.height() + PictureGapMm;
    };
    for (const StudyItem& item : items) {
        const QStringList paragraphs = studyItemText(item);
        const qsizetype split = paragraphs.indexOf(QString());
        // Blocks are held by unique_ptr so that the references returned here, and the pointers the
        // runs keep, stay valid as the vector grows.
        const auto block = [&](const QStringList& entries, const QFont& font) -> const TextBlock& {
            blocks.push_back(std::make_unique<TextBlock>(page, entries, font, BlockWidthMm));
            return *blocks.back();
        };
        const TextBlock& heading = block({studyItemHeading(item)}, bold);
        // split is the index of the first empty paragraph: the question takes what comes before
        // it, and the answers start with it, so a blank line opens the answers.
        const TextBlock& question = block(paragraphs.mid(0, split), text);
        const TextBlock& answers = block(paragraphs.mid(split), text);
        const TextBlock& carried = block({studyItemHeading(item) + QStringLiteral(" (continued)")}, bold);
        // Example: a 5 mm heading, the 1.5 mm gap and two 4.5 mm question lines need 15.5 mm. At y
        // = 272 with the bottom at 285 they would end at 287.5, so the item starts on a new page.
        double kept = heading.heightMm() + HeadingGapMm;
        for (int i = 0; i < std::min(LinesKeptWithHeading, question.lineCount()); ++i)
            kept += question.lineHeightMm(i);
        if (y > BodyTopMm && y + kept > bottom)
            newPage();
        place(heading, nullptr);
        y += HeadingGapMm;
        place(question, &carried);
        for (const QImage& picture : item.exhibits)
            placePicture(picture, carried);
        place(answers, &carried);
        y += ItemGapMm;
    }

    // The second pass draws each page: the header band, its runs and pictures, then the footer
    // with the product name and the page number.
    const int count = int(pages.size());
    for (int n = 0; n < count; ++n) {
        // Every page but the first is begun on the printer; if a new page is refused, printing
        // stops with an error.
        if (n > 0 && !printer.newPage())
            throw VeldraError(QStringLiteral("The study sheet could not be printed."));
        drawText(p, page.rect(LeftMm, 8.0, 60.0, 7.0), pointFont(QStringLiteral("Arial"), 16, true, true),
                 Qt::AlignLeft, QStringLiteral("Study Sheet"), QColor(0, 0, 128));
        drawText(p, page.rect(LeftMm, 8.0, BlockWidthMm, 5.0), pointFont(QStringLiteral("Arial"), 12, true),
                 Qt::AlignRight, examLine);
        drawText(p, page.rect(LeftMm, 14.5, BlockWidthMm, 4.5), text, Qt::AlignRight, candidateLine);
        drawRule(p, page, LeftMm, 21.0, BlockWidthMm);
        for (const Placed& run : pages[n].runs)
            run.block->drawLines(p, LeftMm, run.y, run.first, run.last);
        for (const PlacedPicture& placed : pages[n].pictures)
            p.drawImage(page.rect(placed.mm.x(), placed.mm.y(), placed.mm.width(), placed.mm.height()),
                        *placed.picture);
        drawRule(p, page, LeftMm, bottom + 2.0, BlockWidthMm);
        drawText(p, page.rect(LeftMm, bottom + 3.0, 80.0, 4.233), text, Qt::AlignLeft, productName());
        drawText(p, page.rect(LeftMm, bottom + 3.0, BlockWidthMm, 4.233), text, Qt::AlignRight,
                 pageNumberText(n + 1, count));
    }
    p.end();
    return count;
}

void printStudySheet(ExamSession& session, QWidget* parent)
{
    const AnswerSheetArray& sheetOfAnswers = session.AnswerSheet;
    Table& items = session.dtCurrentSet;
    StudySheet sheet;
    sheet.examLine = examName() + QStringLiteral(", ") + session.ExamTitle;
    // The score is worked out from the count of correct answers over the number of items on the
    // answer sheet.
    sheet.candidateLine = session.CandidateName + QStringLiteral("   ") +
                          QLocale().toString(session.gradedOn, QLocale::ShortFormat) + QStringLiteral("   ") +
                          scoreLine(examScore(correctCount(sheetOfAnswers), int(sheetOfAnswers.size())));
    // Read column by column: the cursor stays on the item on screen.
    const auto texts = [&items](const QString& field) { return items.stringsOf(field); };
    const std::vector<QString> questions = texts(QStringLiteral("Q_TEXT"));
    const std::vector<QString> explanations = texts(QStringLiteral("Q_EXPL"));
    const std::vector<QString> notes = texts(QStringLiteral("U_MEMO"));
    const std::vector<qint64> ids = items.integersOf(QStringLiteral("Q_OR_NUMBER"));
    const std::array<std::vector<QString>, 2> exhibits{texts(QStringLiteral("PICT1")), texts(QStringLiteral("PICT2"))};
    std::array<std::vector<QString>, 6> answers;
    std::array<std::vector<qint64>, 6> keys;
    std::array<std::vector<QString>, 6> feedback; // none where the set has no feedback fields
    for (int n = 0; n < 6; ++n) {
        answers[n] = texts(QStringLiteral("Q%1").arg(n + 1));
        keys[n] = items.integersOf(QStringLiteral("A%1").arg(n + 1));
        // Feedback fields are optional: without one the column stays empty, the size check below
        // finds no row, and that letter's feedback stays empty for every item.
        if (items.findField(feedbackFieldName(n)))
            feedback[n] = texts(feedbackFieldName(n));
    }
    for (int i = 0; i < int(sheetOfAnswers.size()) && i < int(questions.size()); ++i) {
        const AnswerRecord& r = sheetOfAnswers[i];
        // An item that is correct and not marked is left off; every wrong or marked item goes on
        // the sheet.
        if (r.Correct && !r.Marked)
            continue;
        StudyItem item;
        item.item = i + 1;
        item.section = r.Section;
        item.correct = r.Correct;
        item.marked = r.Marked;
        item.question = questions[i];
        for (int n = 0; n < 6; ++n) {
            item.answers[n] = answers[n][i];
            item.key[n] = keys[n][i] != 0;
            if (i < int(feedback[n].size()))
                item.feedback[n] = feedback[n][i];
        }
        item.chosen = r.Chosen;
        item.kindKey = r.Key;
        item.response = r.Response;
        item.explanation = explanations[i];
        item.note = notes[i];
        sheet.items.push_back(item);
    }
    // With nothing to print, the candidate is told so and no print dialog is shown.
    if (sheet.items.empty()) {
        messageBox(MsgKind::Information,
                   QStringLiteral("Every item was answered correctly and none is marked: the study sheet would be "
                                  "empty."),
                   MsgButtons::OK, parent);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    StudySheet::preparePrinter(printer);
    if (!printDialog(&printer, parent))
        return;
    // The pictures are read only for a sheet that is printed.
    for (StudyItem& item : sheet.items) {
        const int i = item.item - 1;
        // Each item has up to two exhibits, numbered 1 and 2 for readExhibit; an empty name means
        // there is none.
        for (int e = 0; e < 2; ++e) {
            if (exhibits[e][i].isEmpty())
                continue;
            try {
                // A failed read costs only that picture: its message is added to the item's
                // exhibit problems, which print among the question's paragraphs.
                item.exhibits.push_back(readExhibit(session.examFromUserSet, e + 1, exhibits[e][i], ids[i]));
            } catch (const VeldraError& error) {
                item.exhibitProblems << error.message();
            }
        }
    }
    // render throws when the printer cannot be started or cannot begin a new page.
    sheet.render(printer);
}
