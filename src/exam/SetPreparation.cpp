#include "exam/TestForm.h"

#include "exam/ProgressUnit.h"
#include "exam/SetDrawing.h"
#include "platform/Dialogs.h"
#include "store/Error.h"
#include "store/Fields.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The progress window is up for exactly as long as a preparation runs, whichever way it ends.
class ProgressShown {
public:
    explicit ProgressShown(TProgressForm* window) : window_(window)
    {
        window_->ProgressBar1->setValue(0);
        window_->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~ProgressShown() { window_->close(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    TProgressForm* window_;
};

// The fields a new item takes from its source question: the question's own fields, its Q_ID as the
// item's origin, and the note. The user's set has exhibit fields only once an import put pictures
// there, and a table has the feedback, kind and key fields only once such a question was stored there;
// without them its items have none, and are choice items, as before.
std::vector<FieldMapping> copiedFields(const TableDef& sourceDef, Table& source)
{
    std::vector<FieldMapping> fields;
    for (const FieldDef& f : sourceDef.fields)
        if (f.name != QLatin1String("Q_ID") && f.name != QLatin1String("U_MEMO"))
            fields.push_back({f.name, f.name});
    QStringList optional{"PICT1", "PICT2"};
    optional << optionalQuestionFieldNames();
    for (const QString& name : optional) {
        const bool listed =
            std::any_of(fields.begin(), fields.end(), [&](const FieldMapping& f) { return f.from == name; });
        if (!listed && source.findField(name))
            fields.push_back({name, name});
    }
    fields.push_back({"Q_ID", "Q_OR_NUMBER"});
    fields.push_back({"U_MEMO", "U_MEMO"});
    return fields;
}

} // namespace

bool TTestForm::PrepareShuffledSet(const std::vector<int>* onlyThese)
{
    return prepareSet(session.dtQSet, -1, true, onlyThese);
}

bool TTestForm::PrepareRandomSet(int count, const std::vector<int>* onlyThese)
{
    return prepareSet(session.dtQSet, count, true, onlyThese);
}

bool TTestForm::PrepareUserSet(const std::vector<int>* onlyThese)
{
    return prepareSet(session.dtUserSet, -1, false, onlyThese);
}

bool TTestForm::prepareListedSet(int count, const std::vector<int>& questions)
{
    return prepareSet(session.dtQSet, count, true, &questions, true);
}

bool TTestForm::prepareSet(Table& source, int count, bool fromBank, const std::vector<int>* onlyThese,
                           bool inListedOrder)
{
    ProgressShown progress(ProgressForm);

    // Bank questions are collected by record number, which is their Q_ID; user questions by Q_ID,
    // which has gaps. Either way a candidate is found again by a key look-up.
    std::vector<int> candidates;
    candidates.reserve(source.recordCount());
    for (source.first(); !source.eof(); source.next())
        candidates.push_back(fromBank ? source.recNo() : int(source.fieldByName("Q_ID").asInteger()));
    std::vector<int> order;
    if (onlyThese && inListedOrder) {
        // The wanted questions the source still holds, in the order they were wanted.
        order = keptCandidates(*onlyThese, candidates);
        if (count >= 0 && size_t(count) < order.size())
            order.resize(size_t(count));
    } else {
        if (onlyThese)
            candidates = keptCandidates(candidates, *onlyThese);
        std::mt19937 random = clockSeededGenerator();
        order = drawOrder(candidates, count < 0 ? int(candidates.size()) : count, random);
    }
    if (order.empty()) {
        messageBox(MsgKind::Information,
                   QStringLiteral("There are no questions for the %1 in the question set.").arg(session.ExamTitle),
                   MsgButtons::OK, this);
        return false;
    }

    session.dtCurrentSet.close();
    session.dtCurrentSet.setExclusive(true);
    session.dtCurrentSet.emptyTable();
    session.dtCurrentSet.open();
    // The set's file may be older than the optional fields; it gains those its source has.
    QStringList optional;
    for (const QString& name : optionalQuestionFieldNames())
        if (source.findField(name))
            optional << name;
    session.dtCurrentSet.addTextFields(optional);
    ProgressForm->ProgressBar1->setMaximum(int(order.size()));

    // Copied inside the store in one transaction; the bar is painted a few dozen times meanwhile, so
    // the window keeps drawing without the painting costing more than the copy.
    const std::vector<qint64> keys(order.begin(), order.end());
    QProgressBar* bar = ProgressForm->ProgressBar1;
    session.dtCurrentSet.appendCopies(source, keys, copiedFields(fromBank ? bankTableDef() : userSetTableDef(), source),
                                      [bar](int done) {
                                          bar->setValue(done);
                                          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                      });
    session.dtCurrentSet.first();
    session.FirstRecNo = session.dtCurrentSet.recNo();
    session.ItemCount = session.dtCurrentSet.recordCount();
    return true;
}

void TTestForm::InitAnswerSheet()
{
    session.dtCurrentSet.first();
    // Read in one pass: a set of 100,000 items must not load every item's texts for its section.
    const std::vector<qint64> sections = session.dtCurrentSet.integersOf("Q_SECT");
    session.AnswerSheet.assign(sections.size(), AnswerRecord{});
    session.itemTraces.start(int(sections.size()));
    for (size_t i = 0; i < sections.size(); ++i)
        session.AnswerSheet[i].Section = int32_t(sections[i]);
    session.shuffleSeed = QRandomGenerator::global()->generate();
    readItemKeys();
}

void TTestForm::readItemKeys()
{
    // A set whose questions are all choice items has no kind field at all.
    if (!session.dtCurrentSet.findField(QString::fromLatin1(KindFieldName)))
        return;
    const std::vector<QString> kinds = session.dtCurrentSet.stringsOf(QString::fromLatin1(KindFieldName));
    if (std::all_of(kinds.begin(), kinds.end(), [](const QString& k) { return k.isEmpty(); }))
        return;
    const std::vector<QString> keys = session.dtCurrentSet.stringsOf(QString::fromLatin1(KeyFieldName));
    const std::vector<qint64> ids = session.dtCurrentSet.integersOf(QStringLiteral("Q_OR_NUMBER"));
    for (size_t i = 0; i < kinds.size() && i < session.AnswerSheet.size(); ++i) {
        if (kinds[i].isEmpty())
            continue;
        const std::optional<ItemKind> kind = itemKindFromName(kinds[i]);
        const std::optional<ItemKey> key =
            kind && i < keys.size() ? keyFromText(*kind, keys[i]) : std::optional<ItemKey>();
        if (!key)
            throw VeldraError(QStringLiteral("Question %1 cannot be asked: its kind \"%2\" or its key cannot be read.")
                                  .arg(ids[i])
                                  .arg(kinds[i].left(20)));
        session.AnswerSheet[i].Key = std::make_shared<const ItemKey>(*key);
    }
}
