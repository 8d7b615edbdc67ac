#include "OxbaneStudio/App/QuitPastDialogs.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace OxbaneStudio::QuitPastDialogs {

namespace {

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

class Reach : public QObject, public QAbstractNativeEventFilter {
public:
    Reach(QMainWindow* main, QAction* quit) : QObject(main), main_(main), quit_(quit)
    {
        qApp->installEventFilter(this);
        // Only X tells a window manager's close by a message of its own to the window. Other
        // platforms (offscreen among them) may answer for X too, without a connection of the studio's.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 && x11->connection()) {
            protocols_ = atomNamed(x11->connection(), "WM_PROTOCOLS");
            deleteWindow_ = atomNamed(x11->connection(), "WM_DELETE_WINDOW");
            qApp->installNativeEventFilter(this);
        }
    }

    ~Reach() override
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    // The Quit action's shortcut is an application shortcut: once a modal window holds it too, it
    // matches there, with the key the menu shows.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && window != main_ && (window->isModal() || window->testAttribute(Qt::WA_ShowModal)) &&
                quit_ && !window->actions().contains(quit_))
                window->addAction(quit_);
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !main_ || !quit_ || deleteWindow_ == XCB_ATOM_NONE)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->format != 32 || client->type != protocols_ || client->data.data32[0] != deleteWindow_)
            return false;
        // An unblocked main window closes, and quits, as Qt closes it.
        const QWindow* shown = main_->windowHandle();
        if (!shown || client->window != xcb_window_t(shown->winId()) || !QApplication::activeModalWidget())
            return false;
        // After this event's own handling: the quit closes windows, the blocked one among them.
        QMetaObject::invokeMethod(quit_, &QAction::trigger, Qt::QueuedConnection);
        return true;
    }

private:
    QPointer<QMainWindow> main_;
    QPointer<QAction> quit_;
    xcb_atom_t protocols_ = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow_ = XCB_ATOM_NONE;
};

} // namespace

void install(QMainWindow* main, QAction* quit) { new Reach(main, quit); }

} // namespace OxbaneStudio::QuitPastDialogs
