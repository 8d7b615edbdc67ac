#pragma once
// What the tests of a song on a server's interface do as the user does: the studio started with its
// window active, a song opened from its recent row, a pick in the settings' audio pane, and back to
// the main window; and what they ask of the platform's list and the song's interface.

#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Settings/AudioSettings.h"
#include "RuruvavOzed/Engine/AudioDevices.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace StudioOnAServer {

// A song "Night" of one track on `uid`, written to disk in `folder`; where its document is.
inline std::filesystem::path songOn(const std::filesystem::path& folder, const std::string& uid)
{
    const std::filesystem::path song = folder / "Night.talvek";
    auto document = StudioTest::makeSong(song, "Night");
    document.song.deviceUID = uid;
    document.save();
    return song;
}

// Whether the platform lists a device of `uid`.
inline bool listed(const std::string& uid)
{
    const auto all = RuruvavOzed::AudioDevices::all();
    return std::any_of(all.begin(), all.end(), [&](const auto& info) { return info.uid == uid; });
}

// Whether the song is open on an interface of `uid`.
inline bool openOn(const OxbaneStudio::AppModel& model, const std::string& uid)
{
    return model.doc && model.device && model.device->uid == uid && model.engine.isOpen();
}

inline std::string state(const OxbaneStudio::AppModel& model)
{
    return "device: " + (model.device ? model.device->uid : std::string("none")) + ", engine open: "
           + (model.engine.isOpen() ? "yes" : "no") + ", error: " + model.deviceError.value_or("none")
           + ", waiting: " + model.deviceWaiting.value_or("no") + ", silent: " + model.deviceSilent.value_or("no")
           + ", message: " + model.message;
}

// Picks the entry of `menu` that begins with `title`, as a click on it would; false when there is none.
inline bool pickIn(OxbaneStudio::StudioMenu* menu, const QString& title)
{
    if (!menu)
        return false;
    QMenu shown;
    menu->buildMenu(shown);
    for (QAction* action : shown.actions())
        if (!action->isSeparator() && action->text().startsWith(title)) {
            action->trigger();
            return true;
        }
    return false;
}

// Picks the entry of the settings' audio pane's menu named `picker` that begins with `title`, as a
// click on it would; false when there is none.
inline bool pickInAudioPane(OxbaneStudio::OxbaneStudioApp& app, const char* picker, const QString& title)
{
    app.openSettings();
    QWidget* settings = StudioTest::shownWindow("settings");
    if (!settings)
        return false;
    // The pane has no meta-object of its own, so findChild<AudioSettings*> would take the first widget
    // of any kind (a scroll area): its own type is asked instead.
    OxbaneStudio::AudioSettings* pane = nullptr;
    for (QWidget* child : settings->findChildren<QWidget*>())
        if ((pane = dynamic_cast<OxbaneStudio::AudioSettings*>(child)))
            break;
    return pickIn(pane ? pane->findChild<OxbaneStudio::StudioMenu*>(QString::fromLatin1(picker)) : nullptr, title);
}

// The studio started, its main window active.
inline void startStudio(std::unique_ptr<OxbaneStudio::OxbaneStudioApp>& app)
{
    app = std::make_unique<OxbaneStudio::OxbaneStudioApp>();
    app->start();
    QApplication::setActiveWindow(app->mainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
    StudioTest::outlast(400);
}

// The song at `song` opened from its recent row.
inline void openFromRecents(OxbaneStudio::OxbaneStudioApp& app, const std::filesystem::path& song)
{
    app.model().recents = {song.string()};
    emit app.model().changed();
    QWidget* row = StudioTest::shownChild(app.mainWindow(), QString::fromStdString("recent:" + song.string()));
    ASSERT_NE(row, nullptr);
    user::click(row);
}

// The settings window closed with Escape where it is up, and the main window active again.
inline void backToTheWindow(OxbaneStudio::OxbaneStudioApp& app)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("settings") && window->isVisible()) {
            QApplication::setActiveWindow(window);
            ASSERT_TRUE(StudioTest::until([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
            user::key(Qt::Key_Escape);
            ASSERT_TRUE(StudioTest::until([&] { return !window->isVisible(); }));
        }
    QApplication::setActiveWindow(app.mainWindow());
    ASSERT_TRUE(StudioTest::until([&] { return QGuiApplication::focusWindow() == app.mainWindow()->windowHandle(); }));
}

} // namespace StudioOnAServer
