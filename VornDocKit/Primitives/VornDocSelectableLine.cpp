/*
 * Shows one line of text cut to the widget's width while keeping the authored text apart, so that
 * copying gives the authored text. A change of text, cut mode or width runs elide(), which records
 * how many characters survive on either side of the cut. selectedFullText() uses those counts to
 * turn positions in the shown text into positions in full_, and both the copy key and the context
 * menu go through it.
 */
#include "VornDocKit/Primitives/VornDocSelectableLine.h"

#include "VornDocKit/Primitives/VornDocCopyMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>

namespace VornDocKit {

namespace {
const QString lineEllipsis = QStringLiteral("…");
}

VornDocSelectableLine::VornDocSelectableLine(QString text, const QFont& font, QWidget* parent)
    : QLabel(parent), full_(std::move(text))
{
    setFont(font);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    elide();
}

void VornDocSelectableLine::setFullText(QString text)
{
    if (text == full_) return;
    full_ = std::move(text);
    elide();
    updateGeometry();
}

void VornDocSelectableLine::setElideMode(Qt::TextElideMode mode)
{
    if (mode == mode_) return;
    mode_ = mode;
    elide();
}

QSize VornDocSelectableLine::sizeHint() const
{
    // Measured on full_ and not on the shown cut, so a shortened line still reports the width it
    // would need whole.
    const QFontMetricsF metrics(font());
    return QSizeF(metrics.horizontalAdvance(full_) + 1, metrics.height()).toSize();
}

QSize VornDocSelectableLine::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void VornDocSelectableLine::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void VornDocSelectableLine::elide()
{
    const QFontMetricsF metrics(font());
    // A zero width falls back to the text's own width, so nothing is cut then.
    const qreal room = width() > 0 ? width() : metrics.horizontalAdvance(full_) + 1;
    const QString shown = metrics.elidedText(full_, mode_, room);
    elided_ = shown != full_;
    head_ = tail_ = 0;
    if (elided_) {
        const qsizetype mark = shown.indexOf(lineEllipsis);
        head_ = std::max<qsizetype>(mark, 0);
        tail_ = mark < 0 ? 0 : shown.size() - mark - lineEllipsis.size();
    }
    if (text() != shown) setText(shown);
}

QString VornDocSelectableLine::selectedFullText() const
{
    if (!hasSelectedText()) return {};
    const qsizetype start = selectionStart();
    const qsizetype end = start + selectedText().size();
    if (!elided_) return full_.mid(start, end - start);
    // A selection that starts on the lineEllipsis takes the hidden middle; offsets after it map onto the
    // authored tail.
    const qsizetype shownTail = head_ + lineEllipsis.size();
    // With "abcdefghij" shown as "abc…hij", head_ is 3, tail_ is 3 and shownTail is 4: offset 3
    // stays 3 and offset 4 becomes 10 - 3 + 0 = 7, so selecting just the mark copies "defg".
    const auto authored = [&](qsizetype offset) {
        return offset <= head_ ? offset : full_.size() - tail_ + std::max<qsizetype>(offset - shownTail, 0);
    };
    const qsizetype from = authored(start), to = authored(end);
    return full_.mid(from, to - from);
}

void VornDocSelectableLine::keyPressEvent(QKeyEvent* event)
{
    // Taken before QLabel sees the key, as QLabel would copy the shown text with its mark.
    if (event == QKeySequence::Copy && hasSelectedText()) {
        QApplication::clipboard()->setText(selectedFullText());
        event->accept();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        setSelection(0, text().size());
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void VornDocSelectableLine::contextMenuEvent(QContextMenuEvent* event)
{
    VornDocCopyMenu{hasSelectedText(), !full_.isEmpty(), [this] { QApplication::clipboard()->setText(selectedFullText()); },
                    [this] { setSelection(0, text().size()); }}
        .exec(this, event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
}

} // namespace VornDocKit
