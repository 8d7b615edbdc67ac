#include "VornDocKit/Primitives/VornDocSelectableText.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace VornDocKit {

VornDocSelectableText::VornDocSelectableText(const QString& text, const QFont& font, double lineSpacing, QWidget* parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    // Nothing is edited here, so no caret blinks in it.
    setCursorWidth(0);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setAcceptRichText(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    document()->setDocumentMargin(0);
    document()->setDefaultFont(font);
    setFont(font);
    setPlainText(text);
    if (lineSpacing > 0) {
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat spaced;
        spaced.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
        cursor.mergeBlockFormat(spaced);
    }
}

int VornDocSelectableText::heightForWidth(int width) const
{
    QTextDocument* doc = document();
    if (doc->textWidth() != width) doc->setTextWidth(width);
    return int(std::ceil(doc->size().height()));
}

QSize VornDocSelectableText::sizeHint() const
{
    const int width = std::max(1, this->width());
    return {width, heightForWidth(width)};
}

QSize VornDocSelectableText::minimumSizeHint() const { return {0, 0}; }

void VornDocSelectableText::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // The widget grows with its text: a new width gives a new height.
    const int wanted = heightForWidth(viewport()->width());
    if (wanted != height()) updateGeometry();
}

} // namespace VornDocKit
