#include "platform/TitleBar.h"

#include <QEvent>
#include <QWidget>

#ifdef VELDRA_HAS_XCB
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace {

#ifdef VELDRA_HAS_XCB
// The Motif window manager hints, which X window managers read for a window's frame.
constexpr uint32_t HintFunctions = 1;
constexpr uint32_t HintDecorations = 2;
constexpr uint32_t FunctionMove = 4;
constexpr uint32_t DecorationBorder = 2;
constexpr uint32_t DecorationTitle = 8;

void askForBareTitleBar(QWidget* window)
{
    // Other platforms (the offscreen one among them) may answer for X without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    const uint32_t hints[5] = {HintFunctions | HintDecorations, FunctionMove, DecorationBorder | DecorationTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom->atom, atom->atom, 32,
                        5, hints);
    std::free(atom);
    xcb_flush(connection);
}
#else
void askForBareTitleBar(QWidget*) {}
#endif

// A window is shown before it is mapped, so the hints are there when the window manager frames it.
class BareTitleBar : public QObject {
public:
    explicit BareTitleBar(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            askForBareTitleBar(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void keepTitleBarBare(QWidget* window)
{
    new BareTitleBar(window);
}
