// The windows whose title bar has no buttons, as an X window manager is asked to frame them. Only an
// X server shows that, so the test runs itself again under a virtual one.
#include "fixtures/ProgramUnderTest.h"
#include "grading/ReviewUnit.h"
#include "grading/ScoreUnit.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#if __has_include(<xcb/xcb.h>)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
// Defined only when the xcb header exists, so the X-specific helper and the real test body are
// compiled only then.
#define HAVE_XCB 1
#endif

namespace {

#ifdef HAVE_XCB
// The five values of the window's _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
QList<uint32_t> motifHints(QWidget* window)
{
    // Uses Qt's own connection to the X server, on which the ids from winId() are valid.
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    static const char name[] = "_MOTIF_WM_HINTS";
    // The length leaves out the terminating NUL that sizeof counts. The 1 asks only for an atom
    // that already exists, so none is created when no client has used the name.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    QList<uint32_t> values;
    if (!atom)
        return values;
    // Asks for up to five 32-bit units from offset 0, and requires the property's type to be that
    // same atom.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window->winId()), atom->atom, atom->atom, 0, 5), nullptr);
    if (reply) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The value length is in bytes, so dividing by 4 gives the number of 32-bit values. A
        // missing property gives length 0 and an empty list.
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            values << data[i];
        // xcb replies are allocated with malloc and belong to the caller, hence std::free rather
        // than delete.
        std::free(reply);
    }
    std::free(atom);
    return values;
}
#endif

} // namespace

class TestTitleBar : public QObject {
    Q_OBJECT

private slots:
    void windowsWithoutButtons();
};

void TestTitleBar::windowsWithoutButtons()
{
#ifndef HAVE_XCB
    QSKIP("built without X");
#else
    // On any other platform, this same executable runs again with only this slot, under xvfb-run
    // and with QT_QPA_PLATFORM set to xcb. This run then passes or fails with the child's exit.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfb.isEmpty())
            QSKIP("xvfb-run is not installed");
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        // -a lets xvfb-run pick a free display number, so runs side by side do not clash.
        run.start(xvfb, {QStringLiteral("-a"), QCoreApplication::applicationFilePath(),
                         QStringLiteral("windowsWithoutButtons")});
        QVERIFY(run.waitForFinished(120000));
        // The child's merged output becomes the failure message, so its own failing check shows up
        // in this run's log.
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, run.readAll().constData());
        return;
    }
    ProgramUnderTest program;
    // Each dialog is hidden right after its hints are read and before any comparison, so a failing
    // check, which returns from the loop, leaves no window shown.
    for (QDialog* window : {static_cast<QDialog*>(windows().ScoreForm), static_cast<QDialog*>(windows().ReviewForm)}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QList<uint32_t> hints = motifHints(window);
        window->hide();
        // An empty list means the atom or the property was missing on this window.
        QCOMPARE(hints.size(), 5);
        constexpr uint32_t functionsAndDecorations = 1 | 2;
        constexpr uint32_t closeOrAll = 0x20 | 0x01;
        constexpr uint32_t buttonsMenuOrAll = 0x40 | 0x20 | 0x10 | 0x01;
        constexpr uint32_t title = 0x08;
        // Both flag bits must be set, otherwise the functions and decorations words below carry no
        // meaning.
        QCOMPARE(hints[0] & functionsAndDecorations, functionsAndDecorations);
        // Neither the close function nor the all-functions bit may be set, since the all-functions
        // bit would bring close back.
        QCOMPARE(hints[1] & closeOrAll, 0u);
        QCOMPARE(hints[2] & buttonsMenuOrAll, 0u);
        // The title itself must still be drawn: only the buttons and the menu are removed.
        QCOMPARE(hints[2] & title, title);
        // The widget's own flags must also be free of the close button and system menu hints.
        QCOMPARE(window->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint), Qt::WindowFlags());
    }
#endif
}

QTEST_MAIN(TestTitleBar)
#include "tst_titlebar.moc"
