#pragma once
// Takes a face of the assistant's screen off the screen without holding the window. A chat showing a
// megabyte of blocks holds some hundred thousand shown widgets: hiding the face walked every one of
// them (a hide event and an accessibility event each), and deleting it walked the whole tree again at
// every level above the answer's rows; either took a third of a second or more in one turn.
//
// The face leaves the screen at once, moved out of its parent's bounds (nothing below it is walked),
// with the focus taken out of it and a screen reader told it is gone. What it shows is frozen at once:
// it hears nothing more from `hearsFrom` (the chat it showed and the store: a streamed answer goes on
// after its face has gone), and every document in it stops drawing (VornDocRowChunks::stop), so that
// nothing of it changes again and no widget of it is laid out after it went. On the following turns,
// each some 20 ms of work: its layouts stop, so that nothing of it is laid out again; its documents
// set their chunks of rows aside one at a time, out of the tree the face's own widgets walk as they go;
// then the face, now small, is hidden and deleted, and each document's own teardown deletes its rows in
// slices (VornDocSlicedDeletion.h). A face whose parent goes meanwhile goes with it.
#include <QList>

class QObject;
class QWidget;

namespace OxbaneStudio {

void leaveInSlices(QWidget* face, const QList<QObject*>& hearsFrom = {});

} // namespace OxbaneStudio
