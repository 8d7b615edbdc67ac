/*
 * Puts a title either in the given label or in a newly made prose widget beside it, and deletes
 * the earlier prose on every call, so the caller must replace its pointer with the result, null
 * included.
 */
#include "VornDocKit/Primitives/VornDocOpenerTitle.h"

#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"

#include <QBoxLayout>
#include <QLabel>

namespace VornDocKit::VornDocOpenerTitle {

VornDocProseText* show(QLabel& label, QBoxLayout& row, VornDocProseText* longTitle, const QString& text, const QFont& font, bool shown)
{
    const bool isLong = shown && VornDocProsePieces::needsPieces(text);
    label.setFont(font);
    // A long text never reaches the label, which would measure it even while hidden.
    label.setText(shown && !isLong ? text : QString());
    label.setVisible(shown && !isLong);
    if (longTitle) {
        row.removeWidget(longTitle);
        delete longTitle;
        longTitle = nullptr;
    }
    if (!isLong) return nullptr;
    const int at = row.indexOf(&label);
    longTitle = new VornDocProseText({text, {}}, {font, VornDocProseText::Ink::primary}, label.parentWidget());
    longTitle->setObjectName(label.objectName());
    // As the label, it takes no clicks of its own: the opener's row is what a click toggles.
    longTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The hidden label stays in the row to mark the place; the prose goes right after it with the
    // same stretch and alignment.
    row.insertWidget(at + 1, longTitle, row.stretch(at), row.itemAt(at)->alignment());
    return longTitle;
}

} // namespace VornDocKit::VornDocOpenerTitle
