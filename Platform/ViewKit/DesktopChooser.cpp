#include "Platform/ViewKit/DesktopChooser.h"

#include "Platform/ViewKit/DesktopPortal.h"
#include "Platform/ViewKit/FolderModel.h"
#include "Platform/ViewKit/InputHold.h"
#include "Platform/ViewKit/LocalPath.h"
#include "Platform/ViewKit/OthersWindows.h"
#include "Platform/ViewKit/PortalBackend.h"
#include "Platform/ViewKit/Presenter.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <sys/types.h>
#include <vector>
#include <utility>

namespace Platform::ViewKit::DesktopChooser {

namespace {

const QString fileChooser = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// A filter as the portal takes it: a name and its patterns, a(sa(us)).
struct FilterRule {
    uint kind = 0; // 0: a glob pattern
    QString pattern;
};
struct Filter {
    QString name;
    QList<FilterRule> rules;
};

QDBusArgument& operator<<(QDBusArgument& out, const FilterRule& rule) {
    out.beginStructure();
    out << rule.kind << rule.pattern;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, FilterRule& rule) {
    in.beginStructure();
    in >> rule.kind >> rule.pattern;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const Filter& filter) {
    out.beginStructure();
    out << filter.name << filter.rules;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, Filter& filter) {
    in.beginStructure();
    in >> filter.name >> filter.rules;
    in.endStructure();
    return in;
}

} // namespace
} // namespace Platform::ViewKit::DesktopChooser

Q_DECLARE_METATYPE(Platform::ViewKit::DesktopChooser::FilterRule)
Q_DECLARE_METATYPE(Platform::ViewKit::DesktopChooser::Filter)

namespace Platform::ViewKit::DesktopChooser {

namespace {

// "*.wav" as a glob of either case ("*.[wW][aA][vV]"): the portal's globs match case, the studio's
// own dialog does not, and a take named Lead.WAV is as much audio as lead.wav.
QString eitherCase(const QString& pattern) {
    QString glob;
    for (const QChar c : pattern)
        glob += c.isLetter() && c.toLower() != c.toUpper()
                    ? QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper())
                    : QString(c);
    return glob;
}

// "Audio files (*.wav *.aif)" as the portal's filter "Audio files" with its two patterns.
Filter filterOf(const QString& text) {
    const NameFilterText parts = nameFilterText(text);
    Filter filter{parts.bracketed ? parts.name : text, {}};
    for (const QString& pattern : parts.bracketed ? parts.patterns : QStringList{QStringLiteral("*")})
        filter.rules.push_back({0, pattern == QLatin1String("*") ? pattern : eitherCase(pattern)});
    return filter;
}

// A path as the portal takes a folder: its bytes, ending in a zero.
QByteArray bytesOf(const QString& path) {
    QByteArray bytes = LocalPath::bytes(path);
    bytes.append('\0');
    return bytes;
}

// The window the chooser is to stand over, as the portal names an X window.
QString parentHandle(QWidget* parent) {
    if (!parent || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    QWidget* window = parent->window();
    if (!window->windowHandle())
        return {};
    return QStringLiteral("x11:%1").arg(window->windowHandle()->winId(), 0, 16);
}

// The process that draws the portal's chooser: the one that owns the bus name of the file chooser's
// backend, as the portal's configuration maps it. The portal itself and its other services (the
// permission store, a keyring) draw nothing, so where they run says nothing of where a chooser stood.
// None when no backend is configured or none has the name (one that would not start). Asked off the
// window's thread: it reads the configuration's files and waits for the bus.
std::vector<pid_t> choosersProgram(const QDBusConnection& bus) {
    const QString backend = PortalBackend::fileChooser();
    if (backend.isEmpty())
        return {};
    auto message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                  QStringLiteral("org.freedesktop.DBus"),
                                                  QStringLiteral("GetConnectionUnixProcessID"));
    message.setArguments({backend});
    const QDBusMessage owner = QDBusConnection(bus).call(message, QDBus::Block, answerBoundMs);
    if (owner.type() != QDBusMessage::ReplyMessage || owner.arguments().isEmpty())
        return {};
    return {pid_t(owner.arguments().front().toUInt())};
}

// One question to the portal, from the call to its Response.
class Request : public QObject {
    Q_OBJECT
public:
    enum class Outcome { waiting, noPortal, answered };

    Request(QDBusConnection bus, QEventLoop& loop) : bus_(std::move(bus)), loop_(loop) {}

    void send(const QString& method, const QString& parent, const QString& title, QVariantMap options) {
        static unsigned asked = 0;
        const QString token = QStringLiteral("oxbane%1").arg(++asked);
        options.insert(QStringLiteral("handle_token"), token);
        asked_.start();
        // The answer may come before the call's own reply: the handle's path is known beforehand
        // (request/<sender>/<token>), so the Response is listened for before asking.
        QString sender = bus_.baseService().mid(1);
        sender.replace(u'.', u'_');
        listenOn(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token));
        auto message = QDBusMessage::createMethodCall(DesktopPortal::service, DesktopPortal::path, fileChooser, method);
        message << parent << title << options;
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, answerBoundMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *call;
            if (reply.isError()) {
                // Refused, or not taken within the bound (a portal that does not answer at all): the
                // studio's own dialog stands in. Taken too late, perhaps: a chooser the portal puts
                // up after all is closed.
                close();
                return end(Outcome::noPortal);
            }
            if (reply.value().path() != handle_)
                listenOn(reply.value().path());
            taken_ = true;
        });
        // A portal that goes from the bus with the chooser up never answers: as if cancelled. One that
        // goes before any chooser of its stood has failed.
        auto* gone = new QDBusServiceWatcher(DesktopPortal::service, bus_, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(gone, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            if (!taken_)
                return end(Outcome::noPortal);
            judgeEnded();
        });
    }

    // Ends the chooser, if it stands (a quit under it).
    void close() {
        if (handle_.isEmpty() || !bus_.isConnected())
            return;
        bus_.asyncCall(QDBusMessage::createMethodCall(DesktopPortal::service, handle_, requestInterface,
                                                      QStringLiteral("Close")));
    }

    // What watches the screen for a chooser put up, from before the question goes; none: nothing can.
    void watch(std::unique_ptr<OthersWindows> windows) { windows_ = std::move(windows); }

    Outcome outcome() const { return outcome_; }
    QStringList chosen() const { return chosen_; }

public slots:
    void response(uint code, const QVariantMap& results) {
        handle_.clear(); // answered: nothing to close
        // 0 is a pick; 1 the person's cancel; 2 the chooser ended some other way: Escape or the title
        // bar's close in GTK's, the person's no as 1 is, and nothing else opens after them; or no
        // chooser could be shown, which is no answer (see tooSoonForAPersonMs).
        if (code == 0) {
            for (const QString& uri : results.value(QStringLiteral("uris")).toStringList())
                if (const auto path = LocalPath::ofUrl(QUrl(uri)))
                    chosen_ << *path;
        } else if (code != 1) {
            return judgeEnded();
        }
        end(Outcome::answered);
    }

private:
    // The chooser ended without the person's pick or Cancel: theirs where a chooser can have stood
    // before them, the portal's failure where none can have.
    void judgeEnded() {
        if (asked_.elapsed() < tooSoonForAPersonMs)
            return end(Outcome::noPortal);
        if (!windows_)
            return end(Outcome::answered);
        // The watch looks at what the server did up to now, and where nothing was put up here, at
        // where the chooser's backend draws. One that cannot tell within the bound: the studio's own
        // dialog, as a portal that does not answer gives.
        windows_->askSeen([bus = bus_] { return choosersProgram(bus); }, [this](OthersWindows::Seen seen) {
            end(seen == OthersWindows::Seen::nothing ? Outcome::noPortal : Outcome::answered);
        });
        QTimer::singleShot(answerBoundMs, this, [this] { end(Outcome::noPortal); });
    }

    void listenOn(const QString& path) {
        if (!handle_.isEmpty())
            bus_.disconnect(QString(), handle_, requestInterface, QStringLiteral("Response"), this,
                            SLOT(response(uint, QVariantMap)));
        handle_ = path;
        bus_.connect(QString(), handle_, requestInterface, QStringLiteral("Response"), this,
                     SLOT(response(uint, QVariantMap)));
    }

    void end(Outcome outcome) {
        if (outcome_ != Outcome::waiting)
            return;
        outcome_ = outcome;
        loop_.quit();
    }

    QDBusConnection bus_;
    QEventLoop& loop_;
    QString handle_;
    bool taken_ = false;
    std::unique_ptr<OthersWindows> windows_;
    QElapsedTimer asked_;
    Outcome outcome_ = Outcome::waiting;
    QStringList chosen_;
};

} // namespace

std::optional<QStringList> ask(const Question& question, QDBusConnection bus) {
    if (!bus.isConnected())
        return std::nullopt;
    qDBusRegisterMetaType<FilterRule>();
    qDBusRegisterMetaType<QList<FilterRule>>();
    qDBusRegisterMetaType<Filter>();
    qDBusRegisterMetaType<QList<Filter>>();

    using Kind = Question::Kind;
    QVariantMap options{{QStringLiteral("modal"), true}};
    if (!question.acceptLabel.isEmpty())
        options.insert(QStringLiteral("accept_label"), question.acceptLabel);
    if (question.kind == Kind::openFiles)
        options.insert(QStringLiteral("multiple"), true);
    if (question.kind == Kind::openFolder)
        options.insert(QStringLiteral("directory"), true);
    if (question.kind == Kind::save && !question.suggestedName.isEmpty())
        options.insert(QStringLiteral("current_name"), question.suggestedName);
    if (!question.nameFilters.isEmpty()) {
        QList<Filter> filters;
        for (const QString& text : question.nameFilters)
            filters << filterOf(text);
        options.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filters.front()));
    }

    QEventLoop loop;
    Request request(bus, loop);
    // Sent once, from this loop; what it captures lives until `ask` returns, and the look and the
    // bound that may send it go with `request`.
    bool sent = false;
    const auto send = [&](const QString& folder) {
        if (std::exchange(sent, true))
            return;
        if (!folder.isEmpty())
            options.insert(QStringLiteral("current_folder"), bytesOf(folder));
        request.send(question.kind == Kind::save ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"),
                     parentHandle(question.parent), question.title, options);
    };
    // The question waits for the watch of the screen (a watch made later than the question could
    // miss the chooser's window) and for the folder, where one is looked up, both found off the
    // window's thread, up to the bound; then it goes without them.
    QString folder = question.folder;
    bool watching = true, found = !question.findFolder;
    const auto sendOnceReady = [&] {
        if (watching && found)
            send(folder);
    };
    if (const std::optional<OthersWindows::Screen> screen = OthersWindows::screen()) {
        watching = false;
        request.watch(std::make_unique<OthersWindows>(*screen, &request, [&](bool watched) {
            if (sent)
                return;
            if (!watched)
                request.watch(nullptr);
            watching = true;
            sendOnceReady();
        }));
    }
    if (question.findFolder)
        lookUpPlaces([find = question.findFolder] { return Places{{QString(), find()}}; }, &request,
                     [&](const Places& places) {
                         if (sent)
                             return;
                         if (!places.isEmpty())
                             folder = places.front().second;
                         found = true;
                         sendOnceReady();
                     });
    if (watching && found) {
        send(folder);
    } else {
        QTimer::singleShot(answerBoundMs, &request, [&] {
            if (!watching)
                request.watch(nullptr); // it would see too late
            send(folder);
        });
    }
    {
        // As under a modal dialog of the studio's: no second chooser, no edit under the first.
        const InputHold held;
        loop.exec();
    }
    switch (request.outcome()) {
    case Request::Outcome::answered:
        return request.chosen();
    case Request::Outcome::noPortal:
        return std::nullopt;
    case Request::Outcome::waiting:
        break;
    }
    // The loop ended under it (the application quits): the chooser goes too.
    request.close();
    return QStringList{};
}

} // namespace Platform::ViewKit::DesktopChooser

#include "DesktopChooser.moc"
