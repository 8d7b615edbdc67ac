#include "StudioTestSupport.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "../support/UserInput.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "PedalKit/Views/ThreadedQuickView.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "VornAPIKit/tests/WokenCoroutines.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <unistd.h>

namespace StudioTest {

namespace fs = std::filesystem;

namespace {

// One folder per process: CTest runs the tests of this program side by side.
fs::path root()
{
    static const fs::path folder = fs::path(OXB_TEST_TMP) / ("studio-" + std::to_string(getpid()));
    return folder;
}

class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "oxbane-studio-tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        QApplication::setOrganizationName("Oxbane");
        QApplication::setApplicationName("Oxbane Studio");
        // Pictures of screens read the same on every machine: one style, the bundled faces.
        QApplication::setStyle("Fusion");
        OxbaneStudio::Fonts::registerBundled();
    }
    void TearDown() override
    {
        VornAPIKit::Testing::finishWokenCoroutines();
        app_.reset();
        std::error_code ignored;
        fs::remove_all(root(), ignored);
    }

private:
    std::unique_ptr<QApplication> app_;
};

// Runs before main: the folders must be in place before Qt or the studio first looks them up.
const bool prepared = [] {
    fs::remove_all(root());
    fs::create_directories(configHome());
    fs::create_directories(dataHome());
    fs::create_directories(supportFolder());
    // The Music folder holds the pedal library (capture drafts, the demos' dry takes) and is where the
    // new-song panel opens: the tests get one of their own, named as the desktop names it
    // (xdg-user-dirs, read from the configuration folder below), so none writes into the user's.
    fs::create_directories(musicFolder());
    std::ofstream(configHome() / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"" << musicFolder().string() << "\"\n";
    setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
    setenv("XDG_DATA_HOME", dataHome().c_str(), 1);
    setenv("XDG_CACHE_HOME", (root() / "cache").c_str(), 1);
    // A runtime folder of the tests' own: one for this program and every copy of it that a test starts
    // as a second studio, as it is one for all of a user's studios (their song locks are kept where
    // every studio finds them, whatever this says).
    if (const char* shared = getenv("OXB_TEST_RUNTIME_DIR")) {
        setenv("XDG_RUNTIME_DIR", shared, 1);
    } else {
        const fs::path runtime = root() / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        setenv("OXB_TEST_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    setenv("OXBANE_STUDIO_SUPPORT", supportFolder().c_str(), 1);
    setenv("OXB_AUDIO_BACKENDS", "none", 1);
    // The 3D board's tests draw with GL under Xvfb: they keep the platform their runner gives. The
    // others get a desktop of three screens side by side: a desk screen with room for the main
    // window's default size, where windows open, and two laptop screens to the right of it.
    if (!getenv("OXB_TEST_3D")) {
        const fs::path screens = root() / "screens.json";
        std::ofstream(screens) << R"({"screens": [)"
                               << R"({"name": "desk", "x": 0, "y": 0, "width": 1280, "height": 800},)"
                               << R"({"name": "laptop-1024", "x": 1280, "y": 0, "width": 1024, "height": 700},)"
                               << R"({"name": "laptop-1366", "x": 2304, "y": 0, "width": 1366, "height": 768}]})";
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.string()).c_str(), 1);
    }
    ::testing::AddGlobalTestEnvironment(new Environment);
    return true;
}();

} // namespace

fs::path configHome() { return root() / "config"; }
fs::path dataHome() { return root() / "data"; }
fs::path supportFolder() { return root() / "support"; }
fs::path musicFolder() { return root() / "music"; }

QScreen* screen(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

fs::path pictures(const std::string& name) { return Platform::ViewKit::Testing::picturesFolder(name); }

void settle() { Platform::ViewKit::Testing::settleEvents(); }

std::string focusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return "none";
    return (focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className()) : focus->objectName()).toStdString();
}

QWidget* shownWindow(const char* name)
{
    QWidget* found = nullptr;
    until([&] {
        for (QWidget* one : QApplication::topLevelWidgets())
            if (one->objectName() == name && one->isVisible())
                found = one;
        return found != nullptr;
    });
    if (found) {
        QApplication::setActiveWindow(found);
        until([&] { return QGuiApplication::focusWindow() == found->windowHandle(); });
    }
    return found;
}

QWidget* shownChild(QWidget* root, const QString& name)
{
    QWidget* found = nullptr;
    until([&] {
        settle();
        for (QWidget* widget : root->findChildren<QWidget*>(name))
            if (widget->isVisible())
                found = widget;
        return found != nullptr;
    });
    return found;
}

void pickAppearance(OxbaneStudio::OxbaneStudioApp& app, OxbaneStudio::AppearanceSetting setting)
{
    app.openSettings();
    QWidget* settings = shownWindow("settings");
    ASSERT_NE(settings, nullptr);
    QWidget* chip = shownChild(settings, setting == OxbaneStudio::AppearanceSetting::dark ? "AppearanceDark" : "AppearanceLight");
    ASSERT_NE(chip, nullptr);
    user::click(chip);
    settle();
    ASSERT_EQ(OxbaneStudio::Appearance::stored(), setting);
    user::key(Qt::Key_Escape);
    ASSERT_TRUE(until([&] { return !settings->isVisible(); }));
    QApplication::setActiveWindow(app.mainWindow());
    ASSERT_TRUE(until([&] { return QGuiApplication::focusWindow() == app.mainWindow()->windowHandle(); }));
}

QColor groundOf(const QImage& picture)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
    QRgb ground = 0;
    int most = -1;
    for (const auto& [rgb, n] : counts)
        if (n > most)
            ground = rgb, most = n;
    return QColor(ground);
}

QColor inkOf(const QImage& picture)
{
    const QRgb ground = groundOf(picture).rgb();
    const auto distance = [ground](QRgb c) {
        return std::abs(qRed(c) - qRed(ground)) + std::abs(qGreen(c) - qGreen(ground)) + std::abs(qBlue(c) - qBlue(ground));
    };
    QRgb ink = ground;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (const QRgb c = picture.pixel(x, y) | 0xff000000u; distance(c) > distance(ink))
                ink = c;
    return ink == ground ? QColor() : QColor(ink);
}

bool near(const QColor& read, const QColor& asked)
{
    return read.isValid() && std::abs(read.red() - asked.red()) <= 6 && std::abs(read.green() - asked.green()) <= 6
        && std::abs(read.blue() - asked.blue()) <= 6;
}

void outlast(int ms)
{
    bool fired = false;
    QTimer::singleShot(ms, Qt::PreciseTimer, [&] { fired = true; });
    while (!fired)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void shown(QWidget& view, QSize size)
{
    OxbaneStudio::themed(&view);
    view.resize(size);
    view.show();
    settle();
}

QAction* menuItem(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* inner = menuItem(*action->menu(), text))
                return inner;
    }
    return nullptr;
}

void drawn(QWidget& view)
{
    const auto allDrawn = [&] {
        // The view class has no meta-object of its own: findChildren would cast any widget to it.
        QList<QWidget*> widgets = view.findChildren<QWidget*>();
        widgets.append(&view);
        return std::all_of(widgets.begin(), widgets.end(), [](const QWidget* w) {
            const auto* drawing = dynamic_cast<const PedalKitViews::ThreadedQuickView*>(w);
            return !drawing || drawing->isDrawn();
        });
    };
    // Settled and drawn at once: a settle that sets off no frame. A frame comes as an event of the
    // loop; the minute is for a view that would never draw.
    QElapsedTimer waited;
    waited.start();
    do {
        settle();
        if (allDrawn())
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    } while (waited.elapsed() < 60000);
    ADD_FAILURE() << "a 3D view never drew what it shows";
}

void grabBothAppearances(QWidget& view, const std::string& folder, const std::string& state)
{
    // The studio's screens take their appearance from the palette set on their root.
    Platform::ViewKit::Testing::grabBothAppearances(view, folder, state, [](QWidget& v, Platform::ViewKit::Scheme scheme) {
        OxbaneStudio::setStudioPalette(&v, scheme == Platform::ViewKit::Scheme::dark ? OxbaneStudio::StudioPalette::dark()
                                                                                     : OxbaneStudio::StudioPalette::light());
        drawn(v);
    });
}

void startOnSong(std::unique_ptr<OxbaneStudio::OxbaneStudioApp>& app, const fs::path& song)
{
    app = std::make_unique<OxbaneStudio::OxbaneStudioApp>();
    app->start();
    app->model().openSong(song);
    QApplication::setActiveWindow(app->mainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
    // The screens built for the song.
    ASSERT_TRUE(until([&] { return app->mainWindow()->findChild<QLineEdit*>("SongName") != nullptr; }));
    // The launch releases a text field's focus on a 400 ms timer: nothing is typed before it fired.
    outlast(400);
}

bool stopAndTakeIn(OxbaneStudio::AppModel& model)
{
    model.stop();
    return until([&] { return !model.takesFinishing(); });
}

void closeStudio(std::unique_ptr<OxbaneStudio::OxbaneStudioApp>& app)
{
    if (app) {
        stopAndTakeIn(app->model());
        app->model().saveNow();
        app->model().waitForWrites();
    }
    app.reset();
    settle();
}

fs::path scratch(const std::string& name)
{
    const fs::path dir = root() / "scratch" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void clearSettings()
{
    Platform::Settings::SettingsStore& settings = Platform::Settings::SettingsStore::shared();
    settings.clear();
    settings.flush();
}

Studio::Studio(QStringList arguments, std::map<QString, QString> environment, std::optional<std::int64_t> takeLimit)
{
    OxbaneStudio::AppModel::Launch launch;
    launch.takeLimit = takeLimit;
    launch.arguments = std::move(arguments);
    launch.environment = std::move(environment);
    launch.clock = clock;
    launch.tickTimer = false;
    launch.monitors = false;
    model = std::make_unique<OxbaneStudio::AppModel>(std::move(launch));
    model->window.keyWindowTitle = [] { return QString("Oxbane Studio"); };
    model->window.textEditing = [] { return false; };
}

RuruvavOzed::SongDocument makeSong(const fs::path& folder, const std::string& name)
{
    return RuruvavOzed::SongDocument::create(folder, name);
}

std::string fileWhereTheAudioFolderGoes(OxbaneStudio::AppModel& model)
{
    const fs::path audio = model.doc->audioURL();
    model.waitForWrites();
    fs::remove_all(audio);
    std::ofstream(audio) << "a file where the folder goes";
    try {
        fs::create_directories(audio);
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

fs::path songWithATake(const std::string& scratchName)
{
    RuruvavOzed::SongDocument doc = makeSong(scratch(scratchName) / "Dusk.talvek", "Dusk");
    std::vector<float> tone(48000);
    for (std::size_t n = 0; n < tone.size(); ++n)
        tone[n] = 0.3f * std::sin(2 * 3.14159265f * 220.0f * float(n) / 48000);
    RuruvavOzed::WAVFile::write(doc.audioURL() / "T01.wav", {tone}, 48000);
    doc.song.takes.push_back(RuruvavOzed::Take(1, "T01.wav", 0, std::int64_t(tone.size())));
    doc.save();
    return doc.url;
}

void openSong(OxbaneStudio::AppModel& model, const fs::path& folder, const std::string& name, int tracks)
{
    auto document = makeSong(folder, name);
    while (int(document.song.tracks.size()) < tracks)
        document.song.tracks.emplace_back(std::int64_t(document.song.tracks.size() + 1),
                                          "Track " + std::to_string(document.song.tracks.size() + 1));
    model.doc = std::move(document);
    model.updateTimeline();
    emit model.changed();
}

QString nameWithoutValue(QObject* object)
{
    QAccessibleInterface* node = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    if (!node)
        return {};
    const QString name = node->text(QAccessible::Name);
    const QString value = QStringLiteral(", ") + node->text(QAccessible::Value);
    if (node->role() == QAccessible::Slider && value.size() > 2 && name.endsWith(value))
        return name.chopped(value.size());
    return name;
}

} // namespace StudioTest
