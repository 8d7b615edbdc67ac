#include "OxbaneStudio/Views/ZorloView/ZorloFaceLeaving.h"

#include "OxbaneStudio/Views/Shell/ReadingOrder.h"
#include "VornDocKit/Renderer/VornDocRowChunks.h"
#include "VornDocKit/Renderer/VornDocSlicedDeletion.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace OxbaneStudio {

namespace {

constexpr qint64 sliceNs = 20'000'000;

struct Leaving {
    QPointer<QWidget> face;
    bool gathered = false;
    // The documents whose rows stand in the face itself (those nested in their rows go with them), by
    // their widgets: each sets its own rows aside.
    QList<QPointer<QWidget>> documents;
};

// Cuts what `object` and everything below it hear from `sources`. The documents' chunks hold the bulk
// of a long answer and hear nothing of the chat: the walk does not go into them.
void hearNoMore(QObject* object, const QList<QObject*>& sources)
{
    for (QObject* source : sources)
        if (source) QObject::disconnect(source, nullptr, object, nullptr);
    for (QObject* child : object->children())
        if (!child->isWidgetType() || !VornDocKit::VornDocRowChunks::isChunk(static_cast<QWidget*>(child)))
            hearNoMore(child, sources);
}

// One slice of the leaving; true when the face is gone.
bool leaveSlice(Leaving& leaving)
{
    QElapsedTimer clock;
    clock.start();
    QWidget* face = leaving.face;
    if (!face) return true;
    if (!leaving.gathered) {
        leaving.gathered = true;
        // What is going is never laid out again: every layout in it stops, in one walk. Nothing in it
        // changes any more (see leaveInSlices), so no child goes unheard by a stopped layout.
        if (QLayout* own = face->layout()) own->setEnabled(false);
        for (QLayout* layout : face->findChildren<QLayout*>()) layout->setEnabled(false);
    }
    while (!leaving.documents.isEmpty()) {
        if (clock.nsecsElapsed() >= sliceNs) return false;
        VornDocKit::VornDocRowChunks* rows = VornDocKit::VornDocRowChunks::of(leaving.documents.last());
        if (!rows || !rows->setAsideOne()) leaving.documents.removeLast();
    }
    if (clock.nsecsElapsed() >= sliceNs) return false;
    // What is left walks quickly: its documents' teardowns take their chunks from where they rest, in
    // what is left of this slice, and go on in slices of their own on the following turns.
    face->hide();
    const VornDocKit::SliceAlreadySpent spent(clock);
    delete face;
    return true;
}

void leaveRest(const std::shared_ptr<Leaving>& leaving)
{
    if (leaveSlice(*leaving)) return;
    QTimer::singleShot(0, QCoreApplication::instance(), [leaving] { leaveRest(leaving); });
}

} // namespace

void leaveInSlices(QWidget* face, const QList<QObject*>& hearsFrom)
{
    if (!face) return;
    // Frozen at once, before anything more arrives for it: a chat still streaming went on drawing into
    // the face, and its views deleted children under the layouts the leaving had stopped, which a later
    // pass then read gone.
    hearNoMore(face, hearsFrom);
    auto leaving = std::make_shared<Leaving>();
    leaving->face = face;
    leaving->documents = VornDocKit::VornDocRowChunks::stopEveryUnder(face);
    // Out of sight and out of reach at once, without a walk of what it holds: Tab passes it by from now.
    ReadingOrder::leaveOut(face);
    // The keyboard goes back to the window, not to nothing: a window whose focus is cleared while a
    // popup stands is left without the keyboard once the popup closes.
    if (QWidget* focus = QApplication::focusWidget(); focus && face->isAncestorOf(focus))
        face->window()->setFocus(Qt::OtherFocusReason);
    face->move(-face->width() - 0x4000, 0);
    if (QAccessible::isActive()) {
        QAccessibleEvent gone(face, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&gone);
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [leaving] { leaveRest(leaving); });
}

} // namespace OxbaneStudio
