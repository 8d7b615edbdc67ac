#include "OxbaneStudio/Views/ZorloView/ZorloFaceLeaving.h"

#include "Platform/ViewKit/Environment.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace OxbaneStudio {

namespace {

constexpr qint64 sliceNs = 20'000'000;

// The document kit's chunks of rows (VornDocRowChunks): each holds some sixty rows and every widget in
// them, the bulk of a long answer.
const QString chunkName = QStringLiteral("vorndoc.renderer.chunk");

struct Leaving {
    QPointer<QWidget> face;
    bool gathered = false;
    // The chunks to set aside (those of the documents the face holds itself), the last first.
    QList<QPointer<QWidget>> chunks;
    // Where they are set aside, one for each widget they stood in: it gives them what they inherited
    // there, so that none of it changes (a change walks every widget below the chunk).
    QHash<QWidget*, QPointer<QWidget>> holders;
};

QWidget* holderFor(Leaving& leaving, QWidget* home)
{
    QPointer<QWidget>& holder = leaving.holders[home];
    if (!holder) {
        holder = new QWidget(leaving.face);
        holder->hide();
        holder->setPalette(home->palette());
        holder->setFont(home->font());
        holder->setLocale(home->locale());
        holder->setLayoutDirection(home->layoutDirection());
        Platform::ViewKit::Environment::standFor(holder, home);
    }
    return holder;
}

// Whether `widget` stands in a chunk below `face`: a chunk of a document inside a chunk goes hidden with
// it, and with it to its document's teardown (set aside alone, it would go with the holder while its
// document still holds it).
bool inAChunk(const QWidget* widget, const QWidget* face)
{
    for (const QWidget* above = widget->parentWidget(); above && above != face; above = above->parentWidget())
        if (above->objectName() == chunkName) return true;
    return false;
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
        // What is going is never laid out again: every layout in it stops, in one walk that also finds
        // the chunks.
        if (QLayout* own = face->layout()) own->setEnabled(false);
        for (QObject* object : face->findChildren<QObject*>()) {
            if (auto* layout = qobject_cast<QLayout*>(object))
                layout->setEnabled(false);
            else if (object->isWidgetType() && object->objectName() == chunkName && !inAChunk(static_cast<QWidget*>(object), face))
                leaving.chunks.append(static_cast<QWidget*>(object));
        }
    }
    while (!leaving.chunks.isEmpty()) {
        if (clock.nsecsElapsed() >= sliceNs) return false;
        QWidget* chunk = leaving.chunks.takeLast();
        if (!chunk || !chunk->parentWidget()) continue;
        chunk->hide();
        chunk->setParent(holderFor(leaving, chunk->parentWidget()));
    }
    if (clock.nsecsElapsed() >= sliceNs) return false;
    // What is left walks quickly: its documents' teardowns take their chunks from the holders.
    face->hide();
    delete face;
    return true;
}

void leaveRest(const std::shared_ptr<Leaving>& leaving)
{
    if (leaveSlice(*leaving)) return;
    QTimer::singleShot(0, QCoreApplication::instance(), [leaving] { leaveRest(leaving); });
}

} // namespace

void leaveInSlices(QWidget* face)
{
    if (!face) return;
    // Out of sight and out of reach at once, without a walk of what it holds.
    // The keyboard goes back to the window, not to nothing: a window whose focus is cleared while a
    // popup stands is left without the keyboard once the popup closes.
    if (QWidget* focus = QApplication::focusWidget(); focus && face->isAncestorOf(focus))
        face->window()->setFocus(Qt::OtherFocusReason);
    face->move(-face->width() - 0x4000, 0);
    if (QAccessible::isActive()) {
        QAccessibleEvent gone(face, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&gone);
    }
    auto leaving = std::make_shared<Leaving>();
    leaving->face = face;
    QTimer::singleShot(0, QCoreApplication::instance(), [leaving] { leaveRest(leaving); });
}

} // namespace OxbaneStudio
