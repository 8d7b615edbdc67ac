#pragma once
// Deletes a widget that has left its window, and everything it holds, a slice at a time: a document of
// a few thousand blocks holds tens of thousands of widgets, and deleting them at once held the main
// thread for seconds. The first slice goes at once (a small document is gone before this returns), the
// rest on the following turns of the event loop, each slice some 30 ms of work.
class QWidget;

namespace VornDocKit {

// `detached` has no parent and is hidden; its layout, if any, is deleted first, so each child that goes
// is not searched for among thousands of items.
void deleteInSlices(QWidget* detached);

} // namespace VornDocKit
