/*
 * Holds the one exam being played in a function-local static, which is set to the shipped TSA-410
 * exam on first use. setCurrentExam replaces it, and ExamReadAside swaps another exam in for its
 * own lifetime and then puts the played one back.
 */
#include "store/CurrentExam.h"

#include "store/Fields.h"

namespace {

CurrentExam& current()
{
    static CurrentExam exam = programExam();
    return exam;
}

} // namespace

const ExamDefinition& programExamDefinition()
{
    // Built once, on the first call; practiceExamName names its practice exams A to G, one for
    // each of MaxPracticeExams.
    static const ExamDefinition definition = [] {
        ExamDefinition d;
        d.title = QStringLiteral("TSA-410");
        d.code = QStringLiteral("TSA-410");
        d.sections = SectionNames();
        d.requiredScore = 850;
        d.scaleTop = 1000;
        d.minutes = 90;
        for (int e = 1; e <= MaxPracticeExams; ++e)
            d.practiceExams << practiceExamName(e);
        return d;
    }();
    return definition;
}

CurrentExam programExam()
{
    return {programExamDefinition(), bankTableDef().fileName, scoreHistoryTableDef().fileName, true};
}

const CurrentExam& currentExam()
{
    return current();
}

void setCurrentExam(const CurrentExam& exam)
{
    current() = exam;
}

int sectionCount()
{
    return int(current().definition.sections.size());
}

const QStringList& currentSections()
{
    return current().definition.sections;
}

// played_ copies the exam before it is replaced, so the destructor restores it even when the
// reading throws.
ExamReadAside::ExamReadAside(const CurrentExam& exam) : played_(currentExam())
{
    setCurrentExam(exam);
}

ExamReadAside::~ExamReadAside()
{
    setCurrentExam(played_);
}
