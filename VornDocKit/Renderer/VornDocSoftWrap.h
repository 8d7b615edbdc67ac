#pragma once
// Joins the lines of a hand-wrapped paragraph into one line so it wraps at the view's width, and leaves
// every line that Markdown gives a meaning of its own (headings, quotes, tables, fences, lists, breaks)
// where it is. Pure; callable from any thread.
#include <QString>

namespace VornDocKit::VornDocSoftWrap {

QString reflow(const QString& text);

} // namespace VornDocKit::VornDocSoftWrap
