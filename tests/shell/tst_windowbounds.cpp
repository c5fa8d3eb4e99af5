// The fixed-size windows as the user sees them: every control lies inside its window, and no text is
// cut at its place.
#include "exam/NameUnit.h"
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/ScoreUnit.h"
#include "shell/AboutUnit.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Walks up from the widget's parent and stops before the window itself, so a scroll area that is
// the window does not count. Controls inside any other scroll area can be scrolled out of view, so
// outOfPlace skips them.
bool insideAScrollArea(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(w))
            return true;
    return false;
}

// What the user would see cut or outside: one line for each such control.
QStringList outOfPlace(QWidget* window)
{
    QStringList found;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // isVisibleTo judges visibility against the window, so a control hidden inside it is
        // skipped whether or not the window is shown on screen.
        if (!child->isVisibleTo(window) || insideAScrollArea(child, window))
            continue;
        // The report line names the class and the object name, falling back to the accessible name
        // when the object name is empty, for example QLabel "TotalLabel".
        const QString name = QStringLiteral("%1 \"%2\"").arg(
            QString::fromLatin1(child->metaObject()->className()),
            child->objectName().isEmpty() ? child->accessibleName() : child->objectName());
        // The position is mapped into window coordinates so that nested controls can be compared
        // with window->rect(), which starts at 0,0. For example, a 100x20 button at 250,190 in a
        // 305x204 window ends at x 350 and is reported.
        const QRect place(child->mapTo(window, QPoint(0, 0)), child->size());
        if (!window->rect().contains(place))
            found << name + QStringLiteral(" at %1,%2 %3x%4 leaves the window")
                                .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
        auto* label = qobject_cast<QLabel*>(child);
        // Only single-line text labels are measured. A wrapped label breaks its text instead of
        // needing more width, and a pixmap label has no text to cut.
        if (label && !label->wordWrap() && !label->text().isEmpty() && label->pixmap().isNull() &&
            label->sizeHint().width() > label->width())
            found << name + QStringLiteral(": \"%1\" needs %2 pixels, has %3")
                                .arg(label->text()).arg(label->sizeHint().width()).arg(label->width());
    }
    return found;
}

} // namespace

class TestWindowBounds : public QObject {
    Q_OBJECT

private slots:
    void startDialog_data();
    void startDialog();
    void aboutBox();
    void scoreWindow();
};

void TestWindowBounds::startDialog_data()
{
    QTest::addColumn<bool>("random");
    QTest::newRow("practice exam") << false;
    QTest::newRow("random exam") << true;
}

void TestWindowBounds::startDialog()
{
    QFETCH(bool, random);
    ProgramUnderTest program;
    program.showExamWindow();
    QStringList found;
    QRect nameBox;
    // The program calls this hook in place of running a modal dialog. The hook shows the dialog so
    // that its geometry is laid out, takes every measurement while it is shown, hides it again and
    // answers Cancel.
    program.modal = [&](QDialog* window) {
        window->show();
        found = outOfPlace(window);
        // This is NameEdit's rectangle in NameForm coordinates. It is checked after the start for
        // a width of 193 and to lie inside the form.
        nameBox = QRect(windows().NameForm->NameEdit->mapTo(windows().NameForm, QPoint(0, 0)),
                        windows().NameForm->NameEdit->size());
        window->hide();
        return ModalResult::Cancel;
    };
    // A random exam starts from RandAct and a practice exam from the first entry of Action. Both
    // rows expect NameForm to be the dialog that opens.
    program.start(random ? windows().TestForm->RandAct : windows().TestForm->Action[0]);
    QCOMPARE(windows().NameForm->size(), QSize(305, 204));
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    QCOMPARE(nameBox.width(), 193);
    QVERIFY(windows().NameForm->rect().contains(nameBox));
}

void TestWindowBounds::aboutBox()
{
    ProgramUnderTest program;
    windows().AboutForm->show();
    QCOMPARE(windows().AboutForm->size(), QSize(310, 233));
    const QStringList found = outOfPlace(windows().AboutForm);
    windows().AboutForm->hide();
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
}

void TestWindowBounds::scoreWindow()
{
    ProgramUnderTest program;
    program.showExamWindow();
    program.start(windows().TestForm->AllQAct);
    QStringList found;
    // The hook answers OK to every modal dialog so that grading goes through, and it measures only
    // ScoreForm.
    program.modal = [&](QDialog* window) {
        window->show();
        if (window == windows().ScoreForm)
            found = outOfPlace(window);
        window->hide();
        return ModalResult::OK;
    };
    windows().TestForm->GradeButton->click();
    // TotalLabel must hold text, so the window that was measured showed a real score rather than
    // an empty layout.
    QVERIFY(!windows().ScoreForm->TotalLabel->text().isEmpty());
    QCOMPARE(windows().ScoreForm->size(), QSize(582, 435));
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
}

QTEST_MAIN(TestWindowBounds)
#include "tst_windowbounds.moc"
