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
    if (doc->revision() != revision_) {
        heights_.fill({-1, 0});
        revision_ = doc->revision();
    }
    for (const auto& [seenWidth, seenHeight] : heights_)
        if (seenWidth == width) return seenHeight;
    if (doc->textWidth() != width) doc->setTextWidth(width);
    const int height = int(std::ceil(doc->size().height()));
    heights_[nextHeight_] = {width, height};
    nextHeight_ = (nextHeight_ + 1) % heights_.size();
    return height;
}

QSize VornDocSelectableText::sizeHint() const
{
    const int width = std::max(1, this->width());
    return {width, heightForWidth(width)};
}

QSize VornDocSelectableText::minimumSizeHint() const { return {0, 0}; }

void VornDocSelectableText::paintEvent(QPaintEvent* event)
{
    // A height asked at another width may have left the document laid out there; it is drawn at its own.
    if (document()->textWidth() != viewport()->width()) document()->setTextWidth(viewport()->width());
    QTextEdit::paintEvent(event);
}

void VornDocSelectableText::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // The widget grows with its text: a new width gives a new height.
    const int wanted = heightForWidth(viewport()->width());
    if (wanted != height()) updateGeometry();
}

} // namespace VornDocKit
