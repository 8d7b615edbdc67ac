// The studio's process entry: the application object, quitting on SIGTERM and SIGINT as from the
// menu, then the studio's windows and the event loop.

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/TerminationSignals.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Oxbane");
    QApplication::setApplicationName("Oxbane Studio");
    QApplication::setApplicationDisplayName("Oxbane Studio");
    QApplication::setApplicationVersion(OXB_VERSION);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // The bundled faces, so the studio reads the same on every machine whatever fonts it has.
    OxbaneStudio::Fonts::registerBundled();
    OxbaneStudio::TerminationSignals::install();
    OxbaneStudio::OxbaneStudioApp studio;
    studio.start();
    return QApplication::exec();
}
