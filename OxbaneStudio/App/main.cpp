// The studio's process entry: the application object, quitting on SIGTERM and SIGINT as from the
// menu, then the studio's windows and the event loop, and the process's end once the loop has quit.

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/App/ProcessEnd.h"
#include "OxbaneStudio/App/ScratchFolder.h"
#include "OxbaneStudio/Model/Controller/TerminationSignals.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "Platform/Settings/SettingsStore.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    OxbaneStudio::ScratchFolder::claim();
    // Mesa writes its shader cache on a thread of the lowest priority (nice 19, SCHED_BATCH). When
    // the process ends that thread is often the last one left, and the last thread tears down the
    // whole address space: on a machine whose cores are busy that took seconds, the window standing
    // all the while. Without the cache there is no such thread; a user who set the variable keeps it.
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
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
    OxbaneStudio::endProcess(QApplication::exec());
}
