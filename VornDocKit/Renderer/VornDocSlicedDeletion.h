#pragma once
// Deletes a widget that has left the screen, and everything it holds, a slice at a time: a document of
// a few thousand blocks holds tens of thousands of widgets, and deleting them at once held the main
// thread for seconds. The first slice goes at once (a small document is gone before this returns), the
// rest on the following turns of the event loop, each slice some 20 ms of work.
#include "VorndocRender/generated/NativeRecords.h"

#include <QElapsedTimer>
#include <QList>
#include <QtGlobal>

#include <vector>

class QWidget;

namespace VornDocKit {

// `doomed` is hidden. The children of each of `containers` (widgets inside `doomed`, the last one
// first) go one at a time, each whole, so that a block's parts go in the order its own destructor
// expects; then `doomed` goes with what is left. A container's layout goes before its children, so that
// no child that goes is searched for among its items. `spentNs` is what this turn already spent on
// the teardown: the first slice is that much shorter. `blocks`, the payloads the widgets were drawn
// from, go after the widgets, in slices too: freeing sixteen thousand of them took milliseconds of the
// turn that let them go.
void deleteInSlices(QWidget* doomed, const QList<QWidget*>& containers, qint64 spentNs = 0,
                    std::vector<std::vector<VorndocRender::NativeBlock>> blocks = {});

// Stands while a caller that already spent part of this turn on a teardown (the chat's face leaving
// in slices of its own) deletes widgets that hold documents: their first slices take what is left of
// one slice, counted on `clock`, not a slice each on top of it. A face whose last slice deleted what
// was left of it, and its answer's first slice after that, held the window twice a slice in one turn.
class SliceAlreadySpent {
public:
    explicit SliceAlreadySpent(const QElapsedTimer& clock);
    ~SliceAlreadySpent();
    SliceAlreadySpent(const SliceAlreadySpent&) = delete;
    SliceAlreadySpent& operator=(const SliceAlreadySpent&) = delete;

private:
    const QElapsedTimer* outer_;
};

class VornDocRowChunks;

// For the destructor of a widget whose rows stand in `chunks` (the chat's answers, a long prose block):
// the chunks leave it for their resting place in its window and go there a row at a time, instead of
// with the widget in one turn, with `blocks` after them. Started `spentNs` into the destructor.
void deleteChunksInSlices(VornDocRowChunks& chunks, qint64 spentNs = 0,
                          std::vector<std::vector<VorndocRender::NativeBlock>> blocks = {});

} // namespace VornDocKit
