// The studio's process entry: the application object, quitting on SIGTERM and SIGINT as from the
// menu, then the studio's windows and the event loop, and the process's end once the loop has quit.

#include "OxbaneStudio/App/DisplayLoss.h"
#include "OxbaneStudio/App/LetGoAtEnd.h"
#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/App/ProcessEnd.h"
#include "OxbaneStudio/App/ScratchFolder.h"
#include "OxbaneStudio/Model/Controller/TerminationSignals.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "Platform/Process/ResidentCode.h"
#include "Platform/Process/UserEnvironment.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/ViewKit/InputHold.h"
#include "Platform/ViewKit/SessionBus.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstdio>

int main(int argc, char** argv)
{
    // Before the studio opens a file: a lock it was started with is its starter's to let go.
    OxbaneStudio::noteInheritedFiles();
    // Before the studio changes its own (the scratch folder's TMPDIR): what the programs it starts get.
    Platform::Process::keepUserEnvironment();
    OxbaneStudio::ScratchFolder::claim();
    OxbaneStudio::DisplayLoss::watchTheStart();
    QApplication app(argc, argv);
    // Before any button is made: a hold over the windows (the desktop's chooser) refuses their presses
    // through the accessibility bridge too.
    Platform::ViewKit::InputHold::installAccessibleButtons();
    // The session bus is looked for at once, off this thread, so that its answer (and the desktop's
    // colour scheme) is in by the time the window is made.
    Platform::ViewKit::SessionBus::reach();
    // Before any handler of the quit is connected: a display that goes ends the studio as a quit does.
    OxbaneStudio::DisplayLoss::watch();
    QApplication::setOrganizationName("Oxbane");
    QApplication::setApplicationName("Oxbane Studio");
    QApplication::setApplicationDisplayName("Oxbane Studio");
    QApplication::setApplicationVersion(OXB_VERSION);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // The settings are read here, before any window: from now on the GUI thread reads and writes them
    // in memory, and the file is the settings' writer's alone.
    const Platform::Settings::SettingsStore& settings = Platform::Settings::SettingsStore::shared();
    if (!settings.problem().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(settings.problem()));
    // The bundled faces, so the studio reads the same on every machine whatever fonts it has.
    OxbaneStudio::Fonts::registerBundled();
    OxbaneStudio::TerminationSignals::install();
    OxbaneStudio::OxbaneStudioApp studio;
    studio.startOnceTheDesktopAnswers([&studio] {
        // With the window drawn and its plugins loaded: every screen's code in memory before its first visit.
        studio.afterFirstFrame(&Platform::Process::keepCodeResident);
    });
    // Qt's event loop asks for the session bus on this thread as it starts (its accessibility bridge):
    // not before the bus is settled, which a stalled bus's address makes wait at most a second here,
    // before any window is up.
    Platform::ViewKit::SessionBus::awaitBeforeTheLoop();
    OxbaneStudio::endProcess(QApplication::exec());
}
