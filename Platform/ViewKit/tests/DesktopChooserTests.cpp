// The file panels through the desktop's chooser: the widget presenter asks a portal of the test's own
// on a private bus (a dbus-daemon of the test's, no service of the machine's started on it) and hands
// back what it answers, a name that is not UTF-8 with its bytes; where no portal takes the question,
// the studio's own dialog opens.
#include "Platform/ViewKit/DesktopChooser.h"
#include "Platform/ViewKit/FileDialog.h"
#include "Platform/ViewKit/FolderModel.h"
#include "Platform/ViewKit/InputHold.h"
#include "Platform/ViewKit/LocalPath.h"
#include "Platform/ViewKit/Presenter.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "Platform/ViewKit/tests/OwnProgram.h"
#include "Platform/ViewKit/tests/PrivateSessionBus.h"
#include "Platform/ViewKit/tests/TestApp.h"
#include "tools/testing/PortalStandIn.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <fcntl.h>
#include <xcb/xcb.h>
#include <cstdio>
#include <memory>
#include <ostream>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Platform::ViewKit;

// Named, not file-local: the tests of this folder are built as one translation unit.
namespace desktopChooserTests {

// The test's own bus, and the stand-in's connection to it.
struct PrivateBus {
    QTemporaryDir folder{QStringLiteral(OXB_TEST_TMP "/portal-bus-XXXXXX")};
    Testing::PrivateSessionBus bus{folder.path()};
    QString address = bus.address();
    ~PrivateBus() { QDBusConnection::disconnectFromBus(QStringLiteral("stand-in")); }
    QDBusConnection connection() const { return QDBusConnection::connectToBus(address, QStringLiteral("stand-in")); }
};

// The filters in a question's options, where it holds them (see OxbTesting::filtersOf).
QString filtersOf(const QVariant& value) {
    if (!value.canConvert<QDBusArgument>())
        return {};
    return OxbTesting::filtersOf(value.value<QDBusArgument>());
}

// The titles of the studio's own dialogs that open while `chooseNothing` asks (each closed as it
// stands), and in the turn after, where a dialog that follows the chooser would come.
QStringList ownDialogsOpenedBy(const std::function<bool()>& chooseNothing) {
    QStringList opened;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<FileDialog*>(window); dialog && dialog->isVisible()) {
                opened << dialog->windowTitle();
                dialog->reject();
            }
    });
    poll.start();
    EXPECT_TRUE(chooseNothing());
    QTest::qWait(50);
    poll.stop();
    return opened;
}

QString uriOf(const QByteArray& path) {
    return QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/"));
}

const QStringList audioFilters{QStringLiteral("Audio files (*.wav *.aif)"), QStringLiteral("All files (*)")};

TEST(DesktopChooser, ThePortalsAnswerIsWhatIsChosenItsBytesKept) {
    testApp();
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no bus of the test's own";
    QTemporaryDir songs(QStringLiteral(OXB_TEST_TMP "/portal-songs-XXXXXX"));
    const QByteArray root = QFile::encodeName(songs.path());
    const QByteArray take = root + "/Take 2.wav", bad = root + "/bad\xff\xfe.wav";
    for (const QByteArray& file : {take, bad})
        ::close(::open(file.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    OxbTesting::PortalStandIn portal;
    ASSERT_TRUE(portal.serve(bus.connection()));
    WidgetPresenter presenter(WidgetPresenter::Choosers::desktopFirst, bus.address);
    using Answer = OxbTesting::PortalStandIn::Answer;
    struct Case {
        const char* name;
        Answer answer;
        std::function<QStringList()> open;
        const char* method;
        std::function<void(const QVariantMap&)> options;
        QList<QByteArray> chosen;
    };
    const auto importing = [&] {
        return presenter.openPanel({.title = QStringLiteral("Import Audio at Bar 1"), .multiple = true,
                                    .nameFilters = audioFilters, .directory = songs.path()});
    };
    const Case cases[] = {
        {"two files picked, one named in bytes that are not UTF-8",
         {Answer::Kind::pick, {uriOf(take), uriOf(bad)}},
         importing,
         "OpenFile",
         [&](const QVariantMap& o) {
             EXPECT_TRUE(o.value(QStringLiteral("multiple")).toBool());
             EXPECT_FALSE(o.value(QStringLiteral("directory")).toBool());
             EXPECT_EQ(o.value(QStringLiteral("current_folder")).toByteArray(), root + '\0');
             EXPECT_EQ(filtersOf(o.value(QStringLiteral("filters"))).toStdString(),
                       "Audio files: *.[wW][aA][vV] *.[aA][iI][fF]; All files: *");
             EXPECT_FALSE(o.value(QStringLiteral("handle_token")).toString().isEmpty());
         },
         {take, bad}},
        {"cancelled", {Answer::Kind::cancel}, importing, "OpenFile", [](const QVariantMap&) {}, {}},
        {"a song folder",
         {Answer::Kind::pick, {uriOf(root)}},
         [&] {
             return presenter.openPanel({.title = QStringLiteral("Open Song"),
                                         .message = QStringLiteral("Choose a .talvek song folder"),
                                         .directories = true, .directory = songs.path()});
         },
         "OpenFile",
         [](const QVariantMap& o) {
             EXPECT_TRUE(o.value(QStringLiteral("directory")).toBool());
             EXPECT_FALSE(o.contains(QStringLiteral("filters")));
         },
         {root}},
        {"a new song's name",
         {Answer::Kind::pick, {uriOf(root + "/Untitled")}},
         [&] {
             const auto chosen = presenter.savePanel({.title = QStringLiteral("New Song"),
                                                      .prompt = QStringLiteral("Create"),
                                                      .nameFieldLabel = QStringLiteral("Song name:"),
                                                      .suggestedName = QStringLiteral("Untitled"),
                                                      .directory = songs.path()});
             return chosen ? QStringList{*chosen} : QStringList{};
         },
         "SaveFile",
         [](const QVariantMap& o) {
             EXPECT_EQ(o.value(QStringLiteral("accept_label")).toString().toStdString(), "Create");
             EXPECT_EQ(o.value(QStringLiteral("current_name")).toString().toStdString(), "Untitled");
         },
         {root + "/Untitled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        portal.asked.clear();
        portal.answers = {c.answer};
        Testing::EventLoopTurns turns;
        const QStringList chosen = c.open();
        ASSERT_EQ(portal.asked.size(), 1);
        EXPECT_EQ(portal.asked.front().method.toStdString(), c.method);
        c.options(portal.asked.front().options);
        QList<QByteArray> bytes;
        for (const QString& path : chosen)
            bytes << LocalPath::bytes(path);
        EXPECT_EQ(bytes, c.chosen);
        // What was chosen opens as the disk names it.
        if (c.method == std::string("OpenFile"))
            for (const QByteArray& path : bytes)
                EXPECT_EQ(::access(path.constData(), F_OK), 0) << path.toStdString();
        EXPECT_LT(turns.longestHeld().held, 16.0) << "the window was held while the chooser stood";
    }
    // The title is the panel's own.
    portal.answers = {{Answer::Kind::cancel}};
    portal.asked.clear();
    importing();
    ASSERT_EQ(portal.asked.size(), 1);
    EXPECT_EQ(portal.asked.front().title.toStdString(), "Import Audio at Bar 1");
    ::unlink(bad.constData()); // Qt's own removal of the folder does not see it
}

// A chooser the person ends without a pick ends the operation: its Cancel (response 1), and Escape or
// the title bar's close (response 2, as GTK's chooser answers them), each after the while a person
// takes. No dialog of the studio's opens after it, for any of the panels.
TEST(DesktopChooser, ACancelOrAChooserEndedByEscapeOpensNothingElse) {
    testApp();
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no bus of the test's own";
    QTemporaryDir songs(QStringLiteral(OXB_TEST_TMP "/portal-songs-XXXXXX"));
    OxbTesting::PortalStandIn portal;
    ASSERT_TRUE(portal.serve(bus.connection()));
    WidgetPresenter presenter(WidgetPresenter::Choosers::desktopFirst, bus.address);
    using Kind = OxbTesting::PortalStandIn::Answer::Kind;
    struct Panel {
        const char* name;
        std::function<bool()> chooseNothing; // true when nothing was chosen
    };
    const Panel panels[] = {
        {"Import", [&] {
             return presenter.openPanel({.title = QStringLiteral("Import Audio at Bar 1"), .multiple = true,
                                         .nameFilters = audioFilters, .directory = songs.path()})
                 .isEmpty();
         }},
        {"Attach", [&] {
             return presenter.openPanel({.title = QStringLiteral("Attach to Zorlo"), .multiple = true,
                                         .directory = songs.path()})
                 .isEmpty();
         }},
        {"Open Song", [&] {
             return presenter.openPanel({.title = QStringLiteral("Open Song"),
                                         .message = QStringLiteral("Choose a .talvek song folder"),
                                         .directories = true, .directory = songs.path()})
                 .isEmpty();
         }},
        {"New Song", [&] {
             return !presenter.savePanel({.title = QStringLiteral("New Song"), .prompt = QStringLiteral("Create"),
                                          .nameFieldLabel = QStringLiteral("Song name:"),
                                          .suggestedName = QStringLiteral("Untitled"), .directory = songs.path()});
         }},
    };
    for (const auto& [answer, kind] : {std::pair{"Cancel (response 1)", Kind::cancel},
                                       std::pair{"Escape or the title bar's close (response 2)", Kind::ended}})
        for (const Panel& panel : panels) {
            SCOPED_TRACE(std::string(panel.name) + ", " + answer);
            portal.asked.clear();
            portal.answers = {{kind, {}, 400}};
            const QStringList opened = ownDialogsOpenedBy(panel.chooseNothing);
            EXPECT_EQ(portal.asked.size(), 1);
            EXPECT_EQ(opened.join(u'|').toStdString(), "") << "a second dialog opened after the chooser";
        }
}

// The panels a chooser is asked for, and whether nothing was chosen.
struct ChooserPanel {
    const char* name;
    std::function<bool()> chooseNothing;
};

std::vector<ChooserPanel> choosersPanels(WidgetPresenter& presenter, const QString& folder) {
    return {
        {"Import Audio at Bar 1", [&presenter, folder] {
             return presenter.openPanel({.title = QStringLiteral("Import Audio at Bar 1"), .multiple = true,
                                         .nameFilters = audioFilters, .directory = folder})
                 .isEmpty();
         }},
        {"Attach to Zorlo", [&presenter, folder] {
             return presenter.openPanel({.title = QStringLiteral("Attach to Zorlo"), .multiple = true, .directory = folder})
                 .isEmpty();
         }},
        {"Open Song", [&presenter, folder] {
             return presenter.openPanel({.title = QStringLiteral("Open Song"),
                                         .message = QStringLiteral("Choose a .talvek song folder"),
                                         .directories = true, .directory = folder})
                 .isEmpty();
         }},
        {"New Song", [&presenter, folder] {
             return !presenter.savePanel({.title = QStringLiteral("New Song"), .prompt = QStringLiteral("Create"),
                                          .nameFieldLabel = QStringLiteral("Song name:"),
                                          .suggestedName = QStringLiteral("Untitled"), .directory = folder});
         }},
    };
}

// The desktops the chooser is asked on, each an Xvfb of its own: the platform the studio draws on, the
// window manager (none: a child of the root stays one), and whether a chooser put up stands where the
// studio sees other programs' windows.
struct ChooserDesktop {
    const char* name;
    const char* platform;
    QStringList manager;
    bool seen;
    const char* sessionType = "x11";
    bool chooserOnASecondDisplay = false;
};

void PrintTo(const ChooserDesktop& desktop, std::ostream* out) { *out << desktop.name; }

class ChooserOnADesktop : public ::testing::TestWithParam<ChooserDesktop> {};

// Waits until a window manager has taken the screen (it names its check window on the root) or its
// program has ended; false when neither came within the bound.
bool managerTookTheScreen(QProcess& manager) {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> held(x, &xcb_disconnect);
    if (xcb_connection_has_error(x))
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, events);
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, sizeof name - 1, name), nullptr), &std::free);
    const auto announced = [&] {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(x, xcb_get_property(x, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr), &std::free);
        return reply && xcb_get_property_value_length(reply.get()) > 0;
    };
    // Each change of a root property is a reason to look again.
    return atom && QTest::qWaitFor([&] {
               while (xcb_generic_event_t* event = xcb_poll_for_event(x))
                   std::free(event);
               return announced() || manager.state() == QProcess::NotRunning;
           }, 30000) && manager.state() == QProcess::Running;
}

// The bus name the test's own portal configuration gives the chooser's backend.
const QString choosersBackend = QStringLiteral("org.freedesktop.impl.portal.desktop.oxbanetest");

// A portal configuration of the test's own, in `folder`, for a program of its own: one backend that
// implements the chooser beside one that does not, preferred in that order for the desktop it names,
// read ahead of any of the machine's (the user's configuration folder is the first looked in).
QProcessEnvironment portalConfiguration(const QString& folder) {
    const auto write = [&](const QString& name, const QByteArray& text) {
        QDir().mkpath(QFileInfo(folder + name).path());
        QFile file(folder + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
        file.write(text);
    };
    write(QStringLiteral("/portals/oxbanetest.portal"),
          "[portal]\nDBusName=" + choosersBackend.toUtf8() +
              "\nInterfaces=org.freedesktop.impl.portal.Settings;org.freedesktop.impl.portal.FileChooser;\n");
    write(QStringLiteral("/portals/keyring.portal"),
          "[portal]\nDBusName=org.freedesktop.impl.portal.Secret\nInterfaces=org.freedesktop.impl.portal.Secret;\n");
    write(QStringLiteral("/config/xdg-desktop-portal/oxbanetest-portals.conf"), "[preferred]\ndefault=keyring;oxbanetest\n");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_DESKTOP_PORTAL_DIR"), folder + QStringLiteral("/portals"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("OxbaneTest"));
    return environment;
}

// The paths a program holds: the files its descriptors are open on and the paths its sockets are
// bound to (/proc/net/unix by the sockets' inodes).
QStringList heldPaths(qint64 pid) {
    QStringList paths;
    QStringList sockets;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t length = ::readlink(QFile::encodeName(fds + u'/' + fd).constData(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        const QString held = QFile::decodeName(QByteArray(target, length));
        if (held.startsWith(QLatin1String("socket:[")))
            sockets << held.mid(8).chopped(1);
        else if (held.startsWith(u'/'))
            paths << held;
    }
    QFile unix(QStringLiteral("/proc/net/unix"));
    if (unix.open(QIODevice::ReadOnly))
        for (const QByteArray& line : unix.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 8 && fields[7].startsWith('/') && sockets.contains(QString::fromLatin1(fields[6])))
                paths << QFile::decodeName(fields[7]);
        }
    return paths;
}

// A chooser that never stood before the person is no answer of theirs, and one that stood and was
// ended is their cancel, under every window manager: the portal's response 2 at once (its backend
// cannot start) opens the studio's own dialog for every panel, as does a 2 however late with no window
// of another program's put up since the question, one of the studio's own put up meanwhile
// notwithstanding; a chooser whose window stood and was ended (Escape, the close button: response 2)
// and its Cancel (response 1) open nothing. Where the studio cannot see the chooser's window (another
// platform than X's, X in a Wayland session, the chooser's backend on another display) a late 2 is the
// person's: nothing opens. A service of the portal's that draws nothing (the permission store, a
// keyring) says nothing of where a chooser stood, wherever it runs.
TEST_P(ChooserOnADesktop, EscapeIsACancelAndAChooserNeverShownGivesTheStudiosOwnDialog) {
    const ChooserDesktop& desktop = GetParam();
    if (!qEnvironmentVariableIsSet("OXB_CHOOSER_DESKTOP")) {
        QTemporaryDir portals(QStringLiteral(OXB_TEST_TMP "/portal-setup-XXXXXX"));
        QProcessEnvironment environment = portalConfiguration(portals.path());
        environment.insert(QStringLiteral("OXB_CHOOSER_DESKTOP"), QString::fromUtf8(desktop.name));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromUtf8(desktop.platform));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QString::fromUtf8(desktop.sessionType));
        return Testing::runInAProgramOfItsOwn(
            environment, {QStringLiteral(OXB_XVFB_RUN), QStringLiteral("-a"), QStringLiteral("-s"),
                          QStringLiteral("-screen 0 1280x1024x24 -r")});
    }
    testApp();
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), desktop.platform);
    QTemporaryDir songs(QStringLiteral(OXB_TEST_TMP "/portal-songs-XXXXXX"));
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no bus of the test's own";
    // The window manager's runtime folder (i3's sockets and error log, left in /tmp/i3-<user>.* without
    // one), short enough for a socket's path and removed once the manager has ended (it is made before
    // the manager, so taken apart after it).
    QTemporaryDir runtime(QStringLiteral("/tmp/oxb-wm-XXXXXX"));
    ASSERT_TRUE(runtime.isValid());
    QProcess manager;
    if (!desktop.manager.isEmpty()) {
        QFile config(songs.filePath(QStringLiteral("i3-config")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("# a window manager alone: no bar, no keys\nfont pango:monospace 8\n");
        config.close();
        QStringList arguments = desktop.manager.mid(1);
        arguments.replaceInStrings(QStringLiteral("{config}"), config.fileName());
        // Its settings' services, if it looks for them, on the test's bus, where none is found; its home
        // and the XDG folders in the test's own (openbox's log, xfwm4's settings), never the person's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
        const QString home = songs.filePath(QStringLiteral("manager-home"));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/tmp")));
        for (const auto& [name, folder] :
             {std::pair{"HOME", home}, std::pair{"XDG_CONFIG_HOME", home + QStringLiteral("/.config")},
              std::pair{"XDG_CACHE_HOME", home + QStringLiteral("/.cache")},
              std::pair{"XDG_DATA_HOME", home + QStringLiteral("/.local/share")},
              std::pair{"XDG_STATE_HOME", home + QStringLiteral("/.local/state")},
              std::pair{"TMPDIR", home + QStringLiteral("/tmp")}, std::pair{"XDG_RUNTIME_DIR", runtime.path()}})
            environment.insert(QString::fromLatin1(name), folder);
        manager.setProcessEnvironment(environment);
        manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        manager.start(desktop.manager.front(), arguments);
        ASSERT_TRUE(managerTookTheScreen(manager)) << desktop.manager.front().toStdString() << " never took the screen";
        // Nothing it holds lies in the system's temporary folder or the home the test was started
        // with, but in the folders of the test's own.
        QStringList strays;
        for (const QString& held : heldPaths(manager.processId()))
            if (!held.startsWith(runtime.path() + u'/') && !held.startsWith(songs.path() + u'/') &&
                (held.startsWith(QStringLiteral("/tmp/")) || held.startsWith(QDir::tempPath() + u'/') ||
                 held.startsWith(QDir::homePath() + u'/')))
                strays << held;
        EXPECT_EQ(strays.join(u'|').toStdString(), "") << "the window manager keeps files outside the test's own folders";
    }
    OxbTesting::PortalStandIn portal;
    portal.showsChooser = true;
    // Where the chooser stands on a second display, the portal is a program of its own there, started
    // for each question's kind of answer.
    QProcess secondDisplay, program;
    QString secondName;
    if (desktop.chooserOnASecondDisplay) {
        secondDisplay.start(QStringLiteral(OXB_XVFB), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                      QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                      QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return secondDisplay.canReadLine() || secondDisplay.state() == QProcess::NotRunning; }, 30000) &&
                    secondDisplay.canReadLine())
            << "the second display never said its number";
        secondName = QStringLiteral(":") + QString::fromLatin1(secondDisplay.readLine().trimmed());
    } else {
        ASSERT_TRUE(portal.serve(bus.connection()));
        ASSERT_TRUE(bus.connection().registerService(choosersBackend));
    }
    const auto serveOnTheSecondDisplay = [&](const QString& answer) {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            EXPECT_TRUE(program.waitForFinished(10000)) << "the portal's program did not end";
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), secondName);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        // No answer named: each question is cancelled.
        QStringList arguments{songs.filePath(QStringLiteral("portal-record")), QStringLiteral("--name=") + choosersBackend};
        if (!answer.isEmpty())
            arguments << answer;
        program.start(QStringLiteral(OXB_TEST_PORTAL), arguments);
        const QDBusConnection asker = bus.connection();
        return QTest::qWaitFor([&] { return asker.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")); },
                               30000);
    };
    WidgetPresenter presenter(WidgetPresenter::Choosers::desktopFirst, bus.address);
    // A window of the studio's own, shown while the chooser is asked.
    QWidget notes;
    notes.setWindowTitle(QStringLiteral("Notes"));
    notes.resize(200, 120);
    using Answer = OxbTesting::PortalStandIn::Answer;
    struct Case {
        const char* name;
        Answer answer;
        bool chooserShown;
        bool ownWindowShown;
        bool ownDialog; // where the studio sees the chooser; elsewhere only a 2 at once gives it
        const char* program; // how the portal's program on a second display answers; none: not asked so
        bool listingHeld = false; // the file dialogs' listing thread busy all along (a hung disk's folder)
        // A service of the portal's on the bus that draws nothing, and what its environment names.
        const char* bystander = nullptr;
        const char* bystandersDisplay = nullptr;
    };
    const Case cases[] = {
        {"response 2 at once, no chooser shown", {Answer::Kind::failed}, false, false, true, "--failed"},
        // A portal on a loaded machine that gives up late: no window stood all the same.
        {"response 2 after 200 ms, no chooser shown", {Answer::Kind::ended, {}, 200}, false, false, true, nullptr},
        {"response 2 after 200 ms, a window of the studio's own shown meanwhile", {Answer::Kind::ended, {}, 200}, false, true, true, nullptr},
        {"response 2 after the chooser stood 200 ms (Escape, the close button)", {Answer::Kind::ended, {}, 200}, true, false, false, "--ended"},
        {"response 1 at once (its Cancel)", {Answer::Kind::cancel, {}, 0}, true, false, false, ""},
        // The question, which looks up no folder, waits for nothing of the listing thread's: the
        // watch is there from before it goes.
        {"response 2 after 200 ms, no chooser shown, the listing thread held", {Answer::Kind::ended, {}, 200}, false, false, true, nullptr, true},
        {"response 2 after 200 ms, no chooser shown, the permission store on another display", {Answer::Kind::ended, {}, 200},
         false, false, true, nullptr, false, "org.freedesktop.impl.portal.PermissionStore", "DISPLAY=:4242"},
        {"response 2 after 200 ms, no chooser shown, a keyring on Wayland", {Answer::Kind::ended, {}, 200},
         false, false, true, nullptr, false, "org.freedesktop.impl.portal.Secret", "WAYLAND_DISPLAY=wayland-4242"},
    };
    // The bystander of a case, a program of its own on the test's bus.
    QProcess bystander;
    const auto startBystander = [&](const char* name, const char* display) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
        const QString entry = QString::fromUtf8(display);
        environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        bystander.setProcessEnvironment(environment);
        bystander.setProcessChannelMode(QProcess::ForwardedChannels);
        bystander.start(QStringLiteral(OXB_TEST_PORTAL), {songs.filePath(QStringLiteral("bystander-record")),
                                                          QStringLiteral("--name-only=") + QString::fromUtf8(name)});
        const QDBusConnection asker = bus.connection();
        return QTest::qWaitFor([&] { return asker.interface()->isServiceRegistered(QString::fromUtf8(name)); }, 30000);
    };
    const auto endBystander = [&] {
        if (bystander.state() == QProcess::NotRunning)
            return;
        bystander.terminate();
        EXPECT_TRUE(bystander.waitForFinished(10000)) << "the bystander did not end";
    };
    for (const Case& c : cases) {
        if (desktop.chooserOnASecondDisplay && !c.program)
            continue;
        // A bystander matters only where the studio sees the chooser's window, or would.
        if (c.bystander && !desktop.seen)
            continue;
        if (desktop.chooserOnASecondDisplay)
            ASSERT_TRUE(serveOnTheSecondDisplay(QString::fromUtf8(c.program))) << "the portal's program never took its name";
        endBystander();
        if (c.bystander)
            ASSERT_TRUE(startBystander(c.bystander, c.bystandersDisplay)) << "the bystander never took its name";
        for (const ChooserPanel& panel : choosersPanels(presenter, songs.path())) {
            SCOPED_TRACE(std::string(desktop.name) + ", " + panel.name + ", " + c.name);
            QElapsedTimer took;
            took.start();
            portal.asked.clear();
            portal.unshown.clear();
            portal.answers = {c.answer};
            portal.showsChooser = c.chooserShown;
            bool notesShown = !c.ownWindowShown;
            // The answer goes once the studio's own window is on the screen (its frame mapped, where
            // the window manager frames it), and a while after, as a person's would.
            portal.holdAnswer = !c.ownWindowShown ? std::function<void(std::function<void()>)>()
                                                  : [&](std::function<void()> send) {
                QTimer::singleShot(0, &notes, [&, send] {
                    notes.show();
                    notesShown = QTest::qWaitForWindowExposed(&notes, 30000);
                    QTimer::singleShot(c.answer.afterMs, &notes, send);
                });
            };
            std::promise<void> release;
            if (c.listingHeld)
                lookUpPlaces([held = release.get_future().share()] {
                    held.wait_for(std::chrono::minutes(1));
                    return Places{};
                }, &notes, [](const Places&) {});
            const QStringList opened = ownDialogsOpenedBy(panel.chooseNothing);
            release.set_value();
            notes.hide();
            EXPECT_TRUE(notesShown) << "the studio's own window was never shown";
            EXPECT_EQ(portal.unshown.join(u'|').toStdString(), "") << "the chooser's window was never shown";
            if (!desktop.chooserOnASecondDisplay)
                EXPECT_EQ(portal.asked.size(), 1);
            EXPECT_EQ(opened.join(u'|').toStdString(), c.ownDialog && (desktop.seen || c.answer.kind == Answer::Kind::failed) ? panel.name : "");
            std::printf("%s, %s, %s: %s in %lld ms\n", desktop.name, panel.name, c.name,
                        opened.isEmpty() ? "nothing else opened" : "the studio's own dialog opened",
                        static_cast<long long>(took.elapsed()));
        }
    }
    portal.holdAnswer = nullptr;
    endBystander();
    if (program.state() != QProcess::NotRunning) {
        program.terminate();
        program.waitForFinished(10000);
    }
    for (QProcess* ended : {&secondDisplay, &manager})
        if (ended->state() != QProcess::NotRunning) {
            ended->terminate();
            ended->waitForFinished(10000);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ChooserOnADesktop,
    ::testing::Values(ChooserDesktop{"NoWindowManager", "xcb", {}, true},
                      ChooserDesktop{"Openbox", "xcb", {QStringLiteral(OXB_OPENBOX), QStringLiteral("--sm-disable")}, true},
                      ChooserDesktop{"Xfwm4", "xcb", {QStringLiteral(OXB_XFWM4), QStringLiteral("--compositor=off")}, true},
                      ChooserDesktop{"I3", "xcb", {QStringLiteral(OXB_I3), QStringLiteral("-c"), QStringLiteral("{config}")}, true},
                      ChooserDesktop{"IceWM", "xcb", {QStringLiteral(OXB_ICEWM)}, true},
                      ChooserDesktop{"ChooserOnASecondDisplay", "xcb", {}, false, "x11", true},
                      ChooserDesktop{"WaylandSession", "xcb", {}, false, "wayland"},
                      ChooserDesktop{"Offscreen", "offscreen", {}, false}),
    [](const ::testing::TestParamInfo<ChooserDesktop>& info) { return std::string(info.param.name); });

// Where no portal takes the question, the studio's own dialog opens: a bus without one answers at
// once, a portal that refuses the call too, and a portal that never replies is given up at the bound
// and its chooser closed.
TEST(DesktopChooser, WithoutAPortalTheStudiosOwnDialogOpens) {
    testApp();
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no bus of the test's own";
    QTemporaryDir songs(QStringLiteral(OXB_TEST_TMP "/portal-songs-XXXXXX"));
    OxbTesting::PortalStandIn portal;
    using Kind = OxbTesting::PortalStandIn::Answer::Kind;
    bool serving = false;
    struct Case {
        const char* name;
        std::optional<Kind> served;
        int atMostMs;
    };
    for (const Case& c : {Case{"no portal on the bus", std::nullopt, 1000},
                          Case{"a portal that never replies", Kind::noReply, DesktopChooser::answerBoundMs + 3000},
                          Case{"a portal that refuses the call", Kind::refused, 1000}}) {
        SCOPED_TRACE(c.name);
        portal.asked.clear();
        portal.closed.clear();
        if (c.served) {
            if (!serving)
                ASSERT_TRUE(serving = portal.serve(bus.connection()));
            portal.answers = {{*c.served}};
        }
        bool stood = false;
        QElapsedTimer clock;
        clock.start();
        qint64 openedAfter = -1;
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            auto* dialog = qobject_cast<FileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            openedAfter = clock.elapsed();
            stood = dialog->windowTitle() == QLatin1String("Import Audio at Bar 1");
            dialog->reject();
        });
        poll->start();
        WidgetPresenter presenter(WidgetPresenter::Choosers::desktopFirst, bus.address);
        EXPECT_TRUE(presenter.openPanel({.title = QStringLiteral("Import Audio at Bar 1"), .directory = songs.path()})
                        .isEmpty());
        EXPECT_TRUE(stood) << "the studio's own dialog did not open";
        EXPECT_LE(openedAfter, c.atMostMs);
        if (c.served)
            ASSERT_EQ(portal.asked.size(), 1);
        if (c.served == Kind::noReply)
            EXPECT_TRUE(QTest::qWaitFor([&] { return !portal.closed.isEmpty(); }, 5000))
                << "the chooser the portal may still put up was not closed";
        QTest::qWait(20);
    }
}

// New Song's chooser starts in the music folder the desktop names (user-dirs.dirs in the test's own
// configuration folder), found on the listing thread before the question goes, the window turning
// meanwhile; a look held up by the disk is not waited for past the bound: the question then goes
// with the folder given beside it.
TEST(DesktopChooser, TheMusicFolderIsFoundAwayFromTheWindowAndNotWaitedForPastTheBound) {
    testApp();
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no bus of the test's own";
    QTemporaryDir home(QStringLiteral(OXB_TEST_TMP "/portal-music-XXXXXX"));
    const QString music = home.filePath(QStringLiteral("Music"));
    ASSERT_TRUE(QDir().mkpath(music) && QDir().mkpath(home.filePath(QStringLiteral("config"))));
    QFile folders(home.filePath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(folders.open(QIODevice::WriteOnly));
    folders.write("XDG_MUSIC_DIR=\"" + QFile::encodeName(music) + "\"\n");
    folders.close();
    const std::optional<QByteArray> config =
        qEnvironmentVariableIsSet("XDG_CONFIG_HOME") ? std::optional(qgetenv("XDG_CONFIG_HOME")) : std::nullopt;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    OxbTesting::PortalStandIn portal;
    ASSERT_TRUE(portal.serve(bus.connection()));
    using Answer = OxbTesting::PortalStandIn::Answer;
    const auto startedIn = [&] {
        return portal.asked.size() == 1 ? portal.asked.front().options.value(QStringLiteral("current_folder")).toByteArray()
                                        : QByteArray("(asked ") + QByteArray::number(portal.asked.size()) + " times)";
    };

    portal.answers = {{Answer::Kind::cancel}};
    {
        Testing::EventLoopTurns turns;
        WidgetPresenter presenter(WidgetPresenter::Choosers::desktopFirst, bus.address);
        EXPECT_FALSE(presenter.savePanel({.title = QStringLiteral("New Song"),
                                          .prompt = QStringLiteral("Create"),
                                          .nameFieldLabel = QStringLiteral("Song name:"),
                                          .suggestedName = QStringLiteral("Untitled"),
                                          .inMusicFolder = true}));
        EXPECT_EQ(startedIn().toStdString(), (QFile::encodeName(music) + '\0').toStdString());
        EXPECT_LT(turns.longestHeld().held, 16.0) << "the window was held while the music folder was found";
    }

    portal.asked.clear();
    portal.answers = {{Answer::Kind::cancel}};
    QElapsedTimer asked;
    asked.start();
    const QDBusConnection asker = QDBusConnection::connectToBus(bus.address, QStringLiteral("asker"));
    EXPECT_EQ(DesktopChooser::ask({.kind = DesktopChooser::Question::Kind::save,
                                   .title = QStringLiteral("New Song"),
                                   .folder = home.path(),
                                   .findFolder =
                                       [music] {
                                           QThread::msleep(DesktopChooser::answerBoundMs + 2000);
                                           return music;
                                       }},
                                  asker),
              QStringList{});
    EXPECT_LT(asked.elapsed(), DesktopChooser::answerBoundMs + 1500) << "the question waited for the look";
    EXPECT_EQ(startedIn().toStdString(), (QFile::encodeName(home.path()) + '\0').toStdString());
    QDBusConnection::disconnectFromBus(QStringLiteral("asker"));
    if (config)
        qputenv("XDG_CONFIG_HOME", *config);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

// A button drawn by hand, as the studio's are: Qt's QAbstractButton with a look of its own.
class DrawnButton : public QAbstractButton {
public:
    explicit DrawnButton(const QString& text) { setText(text); }
    QSize sizeHint() const override { return {80, 24}; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawText(rect(), Qt::AlignCenter, text()); }
};

// A window of buttons the person might reach while a chooser stands over it, and what reached them.
struct HeldWindow {
    QWidget window;
    QPushButton* import = new QPushButton(QStringLiteral("Import"));
    DrawnButton* drawn = new DrawnButton(QStringLiteral("Attach files"));
    QCheckBox* box = new QCheckBox(QStringLiteral("Rides"));
    QStringList reached;
    int drops = 0;

    struct DropTarget : QWidget {
        int* drops;
        explicit DropTarget(int* count) : drops(count) { setAcceptDrops(true); setMinimumSize(80, 40); }
        void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
        void dropEvent(QDropEvent* event) override { ++*drops; event->acceptProposedAction(); }
    };
    DropTarget* target = new DropTarget(&drops);

    HeldWindow() {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* part : std::initializer_list<QWidget*>{import, drawn, box, target})
            layout->addWidget(part);
        QObject::connect(import, &QPushButton::clicked, [this] { reached << QStringLiteral("Import clicked"); });
        QObject::connect(drawn, &QAbstractButton::clicked, [this] { reached << QStringLiteral("Attach files clicked"); });
        QObject::connect(box, &QCheckBox::toggled, [this] { reached << QStringLiteral("Rides toggled"); });
        window.show();
    }

    // Every way in, once each: a click, keys, an accessible press of each button, a drop.
    void tryEveryWayIn() {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, import->mapTo(&window, import->rect().center()));
        import->setFocus();
        QTest::keyClick(window.windowHandle(), Qt::Key_Space);
        for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{import, drawn, box}) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            ASSERT_TRUE(face && face->actionInterface());
            const QStringList actions = face->actionInterface()->actionNames();
            ASSERT_FALSE(actions.isEmpty());
            face->actionInterface()->doAction(actions.front());
        }
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/take.wav"))});
        const QPoint at = target->mapTo(&window, target->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.windowHandle(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.windowHandle(), &drop);
    }
};

// While the desktop's chooser stands the studio's windows take nothing in: no click, no key, no
// accessible press (a screen reader's or voice control's), no drop; as it ends, they take all again.
TEST(DesktopChooser, WhileTheChooserStandsTheWindowsTakeNothingIn) {
    testApp();
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no bus of the test's own";
    OxbTesting::PortalStandIn portal;
    ASSERT_TRUE(portal.serve(bus.connection()));
    HeldWindow held;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&held.window));
    using Kind = OxbTesting::PortalStandIn::Answer::Kind;
    portal.answers = {{Kind::cancel, {}, 2000}};
    bool tried = false;
    portal.onAsked = [&](const OxbTesting::PortalStandIn::Asked&) {
        QTimer::singleShot(0, &held.window, [&] {
            EXPECT_TRUE(InputHold::active());
            held.tryEveryWayIn();
            // The loop turns a while under the chooser, for anything a way in left queued.
            QTest::qWait(300);
            tried = true;
        });
    };
    WidgetPresenter presenter(WidgetPresenter::Choosers::desktopFirst, bus.address);
    EXPECT_TRUE(presenter.openPanel({.title = QStringLiteral("Import Audio at Bar 1"), .parent = &held.window}).isEmpty());
    portal.onAsked = nullptr;
    ASSERT_TRUE(tried) << "the chooser was not asked";
    EXPECT_EQ(held.reached.join(u'|').toStdString(), "") << "reached the window under the chooser";
    EXPECT_EQ(held.drops, 0) << "a drop reached the window under the chooser";
    QTest::qWait(300);
    EXPECT_EQ(held.reached.join(u'|').toStdString(), "") << "a press under the chooser came after it";

    EXPECT_FALSE(InputHold::active());
    held.tryEveryWayIn();
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.reached.size() >= 5; }, 5000));
    // An accessible press clicks at once, as a click does, so each button answers in the order pressed.
    EXPECT_EQ(held.reached.join(u'|').toStdString(),
              "Import clicked|Import clicked|Import clicked|Attach files clicked|Rides toggled");
    EXPECT_EQ(held.drops, 1);
}

// The buttons' accessible face is Qt's own as a screen reader reads it (name, role, states, actions):
// Qt's, made before the studio's is installed, beside the studio's, in a program of its own.
TEST(DesktopChooser, TheButtonsAccessibleFaceIsQtsOwn) {
    if (!qEnvironmentVariableIsSet("OXB_QTS_OWN_BUTTONS_FIRST")) {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("OXB_QTS_OWN_BUTTONS_FIRST"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return Testing::runInAProgramOfItsOwn(environment);
    }
    static int argc = 1;
    static char name[] = "viewkit-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    QMenu menu;
    struct Made {
        const char* name;
        std::function<QAbstractButton*()> make;
    };
    const Made made[] = {
        {"a push button with a mnemonic", [] { return new QPushButton(QStringLiteral("&Open")); }},
        {"the default button", [] { auto* b = new QPushButton(QStringLiteral("Save")); b->setDefault(true); return b; }},
        {"a checked toggle", [] { auto* b = new QPushButton(QStringLiteral("Loop")); b->setCheckable(true); b->setChecked(true); return b; }},
        {"a button with a menu", [&] { auto* b = new QPushButton(QStringLiteral("More")); b->setMenu(&menu); return b; }},
        {"a disabled button", [] { auto* b = new QPushButton(QStringLiteral("Export")); b->setEnabled(false); return b; }},
        {"a check box half on", [] { auto* b = new QCheckBox(QStringLiteral("Rides")); b->setTristate(true); b->setCheckState(Qt::PartiallyChecked); return b; }},
        {"a radio button", [] { return new QRadioButton(QStringLiteral("Dry")); }},
        {"a button drawn by hand, named", [] { auto* b = new DrawnButton(QStringLiteral("+")); b->setAccessibleName(QStringLiteral("Attach files")); return b; }},
    };
    const auto read = [](QAbstractButton* button) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        if (!face)
            return std::string("(none)");
        const QAccessible::State state = face->state();
        QStringList actions;
        if (face->actionInterface())
            actions = face->actionInterface()->actionNames();
        return QStringLiteral("%1 / %2 / %3 / role %4 / %5%6%7%8%9%10%11 / %12 / %13")
            .arg(face->text(QAccessible::Name), face->text(QAccessible::Accelerator), face->text(QAccessible::Description))
            .arg(int(face->role()))
            .arg(state.checkable ? "checkable " : "", state.checked ? "checked " : "", state.checkStateMixed ? "mixed " : "",
                 state.defaultButton ? "default " : "", state.hasPopup ? "popup " : "", state.disabled ? "disabled " : "",
                 state.focusable ? "focusable" : "")
            .arg(actions.join(u','),
                 face->actionInterface() ? face->actionInterface()->keyBindingsForAction(face->actionInterface()->pressAction()).join(u',') : QString())
            .toStdString();
    };
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    std::vector<std::string> qts;
    std::vector<QAbstractButton*> theirs, ours;
    for (const Made& m : made) {
        theirs.push_back(m.make());
        layout->addWidget(theirs.back());
    }
    window.show();
    for (QAbstractButton* button : theirs)
        qts.push_back(read(button));
    InputHold::installAccessibleButtons();
    for (const Made& m : made) {
        ours.push_back(m.make());
        layout->addWidget(ours.back());
        ours.back()->show();
    }
    QTest::qWait(20); // laid out
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(made[i].name);
        EXPECT_EQ(read(ours[i]), qts[i]);
        const QRect theirBox = QAccessible::queryAccessibleInterface(theirs[i])->rect();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(ours[i])->rect().size(), theirBox.size());
    }
}

} // namespace desktopChooserTests
