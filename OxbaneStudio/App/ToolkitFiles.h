#pragma once
// What Qt and the libraries under it read from the disk the first time a screen wants it, read at the
// start, before the main window shows: from then on the window's thread opens no file, whatever the
// disk is doing. Each is kept for the process once made: the X cursor library's pointer shapes, the
// faces of the studio's two families and of the document kit's (and the machine's fallback face for
// marks they lack), the QML engine of the 3D views (its import folders), ICU's idea of the machine's
// time zone (the export list's dates), the document kit's clock (its hours blocks' zone), the zone a
// model server's prompt tells the time in, and the network backends' plugin folders (the assistant's
// first connection).
//
// What is left to the first use: the keyboard's compose table, which Qt's input context reads on the
// first key typed into a text field and offers no public way to read before.

namespace OxbaneStudio::ToolkitFiles {

// On the GUI thread, the application made and its main window not shown yet.
void readBeforeShow();

} // namespace OxbaneStudio::ToolkitFiles
