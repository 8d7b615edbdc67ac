#pragma once
// What the studio's tests share: one application object, private settings, data and support
// folders under the build's test output, and a controller on a manual clock.

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Controller/StudioClock.h"
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QSize>

class QAction;
class QImage;
class QMenu;
class QObject;
class QScreen;
class QString;
class QWidget;

namespace OxbaneStudio {
class OxbaneStudioApp;
}

namespace StudioTest {

// Turns the event loop a few times and deletes what was left for deletion.
void settle();

// Waits on the studio's own state, not on a time: each turn waits for the next event (the studio's
// 30 Hz tick brings one at the latest), so a loaded machine only makes the wait longer.
template <class Done>
bool until(Done done)
{
    for (int turn = 0; turn < 100000 && !done(); ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

// Turns the event loop until a precise timer of `ms` started now has fired: after every timer of that
// length or shorter the studio started before (the launch's release of the keyboard, a view's delayed
// focus), however slow the machine.
void outlast(int ms);

// A view as a screen test looks at it: under a theme root, laid out at `size`, shown and settled.
void shown(QWidget& view, QSize size);

// The action titled `text` in `menu` or one of its submenus; none when there is no such action.
QAction* menuItem(const QMenu& menu, const QString& text);

// Turns the event loop until every 3D view shown in the view (or the view itself) shows a picture of
// its content as it stands: they draw on threads of their own.
void drawn(QWidget& view);

// Saves the view in the light and then the dark palette, its 3D views drawn:
// test-output/<folder>/<state>-light.png, -dark.png.
void grabBothAppearances(QWidget& view, const std::string& folder, const std::string& state);

// A fresh, empty folder under the test output.
std::filesystem::path scratch(const std::string& name);

// One of the test desktop's screens by name: "desk" (1280 × 800, where windows open), "laptop-1024"
// (1024 × 700) and "laptop-1366" (1366 × 768), side by side from the left; null when there is none.
QScreen* screen(const QString& name);

// A folder of the build's test output that keeps the pictures of screens: test-output/<name>.
std::filesystem::path pictures(const std::string& name);

// The private folders the tests run with (set before anything reads them).
std::filesystem::path configHome();
std::filesystem::path dataHome();
std::filesystem::path supportFolder();
// The tests' Music folder, where the studio keeps its pedal library.
std::filesystem::path musicFolder();

// Forgets every setting the studio keeps.
void clearSettings();

// The first member of a fixture whose controller starts from nothing stored: it forgets every
// setting before the members after it are made, the controller reading them above all. (Clearing
// in SetUp or the constructor's body comes too late: the controller has read what an earlier test
// of the same process left.)
struct FreshSettings {
    FreshSettings() { clearSettings(); }
};

struct Studio {
    std::shared_ptr<OxbaneStudio::ManualClock> clock = std::make_shared<OxbaneStudio::ManualClock>();
    std::unique_ptr<OxbaneStudio::AppModel> model;

    // A controller without timer or monitors whose key window is the main window, nothing typed in.
    explicit Studio(QStringList arguments = {}, std::map<QString, QString> environment = {},
                    std::optional<std::int64_t> takeLimit = {});
};

// The application started as a person starts it on the song at `song`: its main window active, the
// song's screens built, and the launch's release of the keyboard (a 400 ms timer) past, so nothing
// typed after it is lost. Call inside ASSERT_NO_FATAL_FAILURE.
void startOnSong(std::unique_ptr<OxbaneStudio::OxbaneStudioApp>& app, const std::filesystem::path& song);
// Stops the transport as Stop does; true once a recording's takes have joined the song (their files
// are finished off the window's thread).
bool stopAndTakeIn(OxbaneStudio::AppModel& model);
// Stops the transport, saves the song, and ends the application, as closing the studio does.
void closeStudio(std::unique_ptr<OxbaneStudio::OxbaneStudioApp>& app);

// A song folder with a song of one track written to disk.
RuruvavOzed::SongDocument makeSong(const std::filesystem::path& folder, const std::string& name = "Demo");
// A song "Dusk" in the scratch folder `scratchName` with one take of a second's 220 Hz tone on track 1.
std::filesystem::path songWithATake(const std::string& scratchName);
// Once the open song's first save has made its folder, puts a plain file where its audio folder
// goes: what making that folder then says (empty when it could be made after all).
std::string fileWhereTheAudioFolderGoes(OxbaneStudio::AppModel& model);
// Opens such a song, grown to `tracks` tracks ("Track 2", …), on the controller.
void openSong(OxbaneStudio::AppModel& model, const std::filesystem::path& folder, const std::string& name, int tracks);

// The studio's window named `name` once it is on screen, made the active window with the keyboard;
// none when it never shows.
QWidget* shownWindow(const char* name);
// The last widget named `name` under `root` that is on screen, once there is one (none when never).
QWidget* shownChild(QWidget* root, const QString& name);
// The appearance picked in the settings window, as a person picks it, the main window then active
// again. Call inside ASSERT_NO_FATAL_FAILURE.
void pickAppearance(OxbaneStudio::OxbaneStudioApp& app, OxbaneStudio::AppearanceSetting setting);

// The most common colour of a picture: its ground.
QColor groundOf(const QImage& picture);
// The colour of the ink farthest from a picture's ground (a glyph's fully covered pixels are its
// colour); invalid when the picture is all ground.
QColor inkOf(const QImage& picture);
// Whether a colour read off a picture is the one asked for, within 6 levels a channel.
bool near(const QColor& read, const QColor& asked);

// The widget that has the keyboard, by object name (its class where it has none), or "none": what a
// failure says of where the keys went.
std::string focusName();

// What `object` is called, as a reader says it, less a slider's value, which its name ends with
// ("Level, track 1" of "Level, track 1, −6 dB"): what a walk or a search knows a control by,
// whatever value it stands at. Empty for an object with no accessible face.
QString nameWithoutValue(QObject* object);

} // namespace StudioTest
