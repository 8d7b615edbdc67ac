// The studio's process entry: the application object, quitting on SIGTERM and SIGINT as from the
// menu, then the studio's windows and the event loop, and the process's end once the loop has quit.

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/App/ScratchFolder.h"
#include "OxbaneStudio/Model/Controller/TerminationSignals.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "Platform/Settings/SettingsStore.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstdio>
#include <unistd.h>

namespace {

// When the loop has quit, what the user made is saved: the controller and the effects host saved the
// song, the inputs and the boards as it quit, and the windows beside the main one have gone (see
// OxbaneStudioApp). What is left is teardown nobody sees: the main window's screens, 3D scenes and
// pictures still being drawn on the pool's threads (the application's end would wait for each), and
// the temporary files, which the next start sweeps (see ScratchFolder). On a loaded machine that took
// seconds, so the process ends here instead, its settings written and its output flushed first: the
// settings' writer has long written all but the last changes (the window's size, made as it quit).
[[noreturn]] void endNow(int status)
{
    Platform::Settings::SettingsStore::shared().flush();
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace

int main(int argc, char** argv)
{
    OxbaneStudio::ScratchFolder::claim();
    QApplication app(argc, argv);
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
    studio.start();
    endNow(QApplication::exec());
}
