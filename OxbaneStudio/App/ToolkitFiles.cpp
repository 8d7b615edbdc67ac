#include "OxbaneStudio/App/ToolkitFiles.h"

#include "OxbaneStudio/Model/Zorlo/VornDevicePrompt.h"
#include "OxbaneStudio/Views/Exports/ExportDate.h"
#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "VornDocKit/Renderer/VornDocClock.h"

#include <QCursor>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QWindow>

namespace OxbaneStudio::ToolkitFiles {

namespace {

// The platform makes a shape's cursor from the cursor theme's files the first time a window of the
// screen shows it, and keeps it for that screen. The shapes made here are those the studio sets (the
// pointing hand, the I-beam, the pedal tools' hands, a handle's sizing arrows), those Qt's widgets set
// themselves (a text field's I-beam, a splitter's) and a drag's. An unmapped window of each screen is
// enough: the platform makes the cursor when it is set, not when it shows.
void makeCursors()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    static constexpr Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,    Qt::PointingHandCursor, Qt::IBeamCursor,       Qt::OpenHandCursor, Qt::ClosedHandCursor,
        Qt::SizeHorCursor,  Qt::SizeVerCursor,      Qt::SplitHCursor,      Qt::SplitVCursor,   Qt::ForbiddenCursor,
        Qt::DragCopyCursor, Qt::DragMoveCursor,     Qt::DragLinkCursor,
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        QWindow probe(screen);
        probe.create();
        for (const Qt::CursorShape shape : shapes)
            probe.setCursor(QCursor(shape));
    }
}

} // namespace

void readBeforeShow()
{
    makeCursors();
    Fonts::openFaces();
    // Its import folders are looked up as it is made; the first 3D view would make it.
    BoardSceneView::engine();
    prepareExportDates();
    // The assistant's documents' hours blocks read the machine's time zone from the clock made here.
    (void)VornDocKit::VornDocClock::current();
    // The prompt of a turn on a model server says the time in the machine's zone, read here.
    (void)VornDevicePrompt::machineZone();
    // Qt looks through its plugin folders for network backends as the first manager is made, once for
    // the process; the assistant's first connection would make it.
    { QNetworkAccessManager first; }
}

} // namespace OxbaneStudio::ToolkitFiles
