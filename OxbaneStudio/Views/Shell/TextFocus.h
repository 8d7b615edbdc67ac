#pragma once
// Where the keyboard focus goes when no text field should keep it: to the field's window itself.
// A window that keeps no focus widget hands the focus, when it is active again (after a sheet,
// popover or dialog closes), to the first field of its tab order, the song's name: the next
// Space would type into it.

class QWidget;

namespace OxbaneStudio::TextFocus {

// A line, text or plain-text editor.
bool isTextField(const QWidget* widget);
// Moves the focus from the text field that holds it to that field's window; `window`, when given,
// limits this to one window.
void release(QWidget* window = nullptr);

} // namespace OxbaneStudio::TextFocus
