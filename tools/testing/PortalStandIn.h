#pragma once
// A desktop portal's FileChooser of the tests' own, on a bus of theirs: it takes OpenFile and SaveFile
// as the real portal does (a Request object at request/<sender>/<token>, the Response signal on it
// with the chosen URIs) and answers each from its script, so a test sees what the studio asked and
// what reached the song. It can also play the portal's Settings: the desktop's colour scheme, read
// as the real portal answers it (a variant in a variant), at once or late. Header-only, no moc: a test program serves it on its own loop, and the
// oxb_test_portal program serves it for a studio run of its own. Where it is told to, a chooser it
// answers as ended stands on the X display ($DISPLAY) as a window of its own until it answers, as
// GTK's does until Escape closes it.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <optional>
#include <functional>

namespace OxbTesting {

// The portal's filters, a(sa(us)), as "name: pattern pattern; name: pattern": what a test asserts of
// the types a chooser was asked to list.
inline QString filtersOf(const QDBusArgument& argument) {
    QStringList filters;
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name;
        QStringList patterns;
        argument.beginStructure();
        argument >> name;
        argument.beginArray();
        while (!argument.atEnd()) {
            uint kind = 0;
            QString pattern;
            argument.beginStructure();
            argument >> kind >> pattern;
            argument.endStructure();
            patterns << pattern;
        }
        argument.endArray();
        argument.endStructure();
        filters << name + QStringLiteral(": ") + patterns.join(u' ');
    }
    argument.endArray();
    return filters.join(QStringLiteral("; "));
}


class PortalStandIn : public QDBusVirtualObject {
public:
    struct Asked {
        QString method, parentWindow, title;
        QVariantMap options;
    };
    // How the stand-in answers one question: with the URIs picked (response 0), as the person's
    // cancel (response 1), as a chooser ended some other way (response 2: Escape or the title bar's
    // close in GTK's), as a portal whose chooser cannot be shown (response 2 at once, no window: the
    // real portal's answer when the backend that draws its chooser will not start or has gone), by
    // refusing the call (an error reply), or never (it takes the call and stays silent, or does not
    // reply to it at all).
    struct Answer {
        enum class Kind { pick, cancel, ended, failed, refused, silent, noReply } kind = Kind::pick;
        QStringList uris{};
        int afterMs = 50;
    };

    std::deque<Answer> answers;
    // The colour scheme Settings.Read gives (1 prefers dark, 2 light), `schemeAfterMs` after the
    // question; none: Settings is not served, as by a portal without it. Other settings are not found.
    std::optional<uint> colorScheme;
    int schemeAfterMs = 0;
    std::function<void(const QString& group, const QString& key)> onRead;
    // Whether a chooser answered as ended stands as a window on $DISPLAY until its answer. It is
    // answered `afterMs` after the window is shown (its window manager, if any, has framed and mapped
    // it); the titles of those never shown within 30 s are in `unshown`, answered all the same.
    bool showsChooser = false;
    QStringList unshown;
    // When set, each answer is handed to it rather than sent `afterMs` after the question: the test
    // sends it, on its own thread, once what it waits for has come.
    std::function<void(std::function<void()> send)> holdAnswer;
    QList<Asked> asked;
    std::function<void(const Asked&)> onAsked;
    std::function<void(const QString& request)> onClosed;

    // Serves the portal on `bus`; false when the name or the object cannot be had.
    bool serve(QDBusConnection bus) {
        bus_ = bus;
        return bus_.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                   QDBusConnection::VirtualObjectRegisterOption::SubPath) &&
               bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    ~PortalStandIn() override {
        if (x_)
            xcb_disconnect(x_);
    }

    QString introspect(const QString& path) const override {
        if (path != QLatin1String("/org/freedesktop/portal/desktop"))
            return {};
        return QStringLiteral(
            "<interface name=\"org.freedesktop.portal.FileChooser\">"
            "<method name=\"OpenFile\"><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"a{sv}\" direction=\"in\"/><arg type=\"o\" direction=\"out\"/></method>"
            "<method name=\"SaveFile\"><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"a{sv}\" direction=\"in\"/><arg type=\"o\" direction=\"out\"/></method>"
            "<property name=\"version\" type=\"u\" access=\"read\"/></interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() == QLatin1String("org.freedesktop.portal.Settings") && colorScheme &&
            message.member() == QLatin1String("Read") && message.arguments().size() == 2) {
            const QString group = message.arguments()[0].toString(), key = message.arguments()[1].toString();
            if (onRead)
                onRead(group, key);
            const QDBusMessage reply =
                group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme")
                    ? message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(*colorScheme)))))
                    : message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                               QStringLiteral("Requested setting not found"));
            QTimer::singleShot(schemeAfterMs, [connection, reply] { QDBusConnection(connection).send(reply); });
            return true;
        }
        if (message.interface() == QLatin1String("org.freedesktop.portal.Request") &&
            message.member() == QLatin1String("Close")) {
            closed << message.path();
            takeDown(message.path());
            if (onClosed)
                onClosed(message.path());
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() != QLatin1String("org.freedesktop.portal.FileChooser") ||
            (message.member() != QLatin1String("OpenFile") && message.member() != QLatin1String("SaveFile")) ||
            message.arguments().size() != 3)
            return false;
        const QList<QVariant> arguments = message.arguments();
        Asked question{message.member(), arguments[0].toString(), arguments[1].toString(),
                       qdbus_cast<QVariantMap>(arguments[2])};
        asked << question;
        if (onAsked)
            onAsked(question);
        Answer answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        } else
            answer.kind = Answer::Kind::cancel;
        if (answer.kind == Answer::Kind::noReply)
            return true;
        if (answer.kind == Answer::Kind::refused) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                                     QStringLiteral("No chooser can be shown")));
            return true;
        }
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString handle = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                   .arg(sender, question.options.value(QStringLiteral("handle_token")).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
        if (answer.kind == Answer::Kind::silent)
            return true;
        if (answer.kind == Answer::Kind::ended && showsChooser)
            putUp(handle, question.title);
        const auto respond = [this, connection, handle, answer] {
            takeDown(handle);
            QDBusMessage response = QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"),
                                                               QStringLiteral("Response"));
            QVariantMap results;
            if (answer.kind == Answer::Kind::pick)
                results.insert(QStringLiteral("uris"), answer.uris);
            response << uint(answer.kind == Answer::Kind::pick ? 0 : answer.kind == Answer::Kind::cancel ? 1 : 2)
                     << results;
            QDBusConnection(connection).send(response);
        };
        if (holdAnswer && answer.kind != Answer::Kind::failed)
            holdAnswer(respond);
        else
            QTimer::singleShot(answer.kind == Answer::Kind::failed ? 0 : answer.afterMs, this, respond);
        return true;
    }

    QStringList closed;

private:
    // A window titled as the question, mapped on $DISPLAY and shown (framed and mapped by the window
    // manager, where there is one) before the question is answered: whoever watches the screen has
    // been sent what showed it first.
    void putUp(const QString& handle, const QString& title) {
        if (!x_)
            x_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x_))
            return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        const xcb_window_t window = xcb_generate_id(x_);
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 640, 420, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const QByteArray name = title.toUtf8();
        xcb_change_property(x_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(name.size()), name.constData());
        // It takes no keyboard: the keys a test types next are the studio's, as they are once a
        // chooser has gone.
        const uint32_t hints[9] = {1 /* the input field is set */, 0 /* no input */};
        xcb_change_property(x_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
        const uint32_t events[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_change_window_attributes(x_, window, XCB_CW_EVENT_MASK, events);
        xcb_map_window(x_, window);
        xcb_flush(x_);
        windows_.insert(handle, window);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                    reinterpret_cast<xcb_map_notify_event_t*>(event)->window == window;
                std::free(event);
                if (mapped)
                    return;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || xcb_connection_has_error(x_))
                break;
            pollfd readable{xcb_get_file_descriptor(x_), POLLIN, 0};
            ::poll(&readable, 1, int(left.count()));
        }
        unshown << title;
    }

    void takeDown(const QString& handle) {
        if (!x_ || !windows_.contains(handle))
            return;
        xcb_destroy_window(x_, windows_.take(handle));
        xcb_flush(x_);
    }

    QDBusConnection bus_{QString()};
    xcb_connection_t* x_ = nullptr;
    QHash<QString, xcb_window_t> windows_;
};

} // namespace OxbTesting
