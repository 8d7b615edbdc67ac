/*
 * Shows one of two faces, the placard or the dashed box, and swaps them in refresh() as the text
 * turns blank or not. The constructor and setContent() store the text and then call refresh(),
 * which deletes the children of the face it leaves and keeps or builds those of the other.
 * paintEvent() asks style() again, so the outline follows the same test as the children.
 */
#include "VornDocKit/Blocks/Notes/VornNotes.h"

#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace VornDocKit {

namespace NotesM = VornNotesMetrics;

VornNotes::VornNotes(Props props, QWidget* parent)
    : QWidget(parent), content_(std::move(props.content)), layout_(new QVBoxLayout(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    followScheme(this);
    refresh();
}

void VornNotes::setContent(QString content)
{
    // Equal text costs nothing. Going from one blank text to a different blank one does reach
    // refresh(), which then keeps the placard it has.
    if (content == content_) return;
    content_ = std::move(content);
    refresh();
}

void VornNotes::refresh()
{
    const VornNotesStyle style = this->style();
    if (style.isEmpty) {
        // Deleting a widget also takes it out of the layout. The pointers are cleared at once
        // because heading() and body() hand them out and a later refresh() tests them; on the
        // first call they are null, which delete allows.
        delete heading_;
        delete body_;
        heading_ = nullptr;
        body_ = nullptr;
        layout_->setContentsMargins(0, 0, 0, 0);
        if (!placard_) {
            placard_ = new VornDocChromeEmptyState(VornNotesStyle::headSymbol(), VornNotesStyle::label(),
                                                   VornNotesStyle::emptyDetail(), this);
            layout_->addWidget(placard_);
        }
        setAccessibleName(VornNotesStyle::label());
        update();
        return;
    }
    delete placard_;
    placard_ = nullptr;
    const int padding = int(NotesM::padding);
    layout_->setContentsMargins(padding, padding, padding, padding);
    layout_->setSpacing(int(NotesM::spacing));
    // The heading and the body are made and deleted together, so testing one covers both. An
    // existing pair only gets new content.
    if (!heading_) {
        heading_ = new QLabel(VornNotesStyle::label().toUpper(), this);
        heading_->setObjectName(QStringLiteral("notes.heading"));
        QFont font = VornDocTypography::meta();
        font.setWeight(QFont::DemiBold);
        heading_->setFont(font);
        heading_->setTextFormat(Qt::PlainText);
        heading_->setAccessibleDescription(QStringLiteral("heading"));
        setInk(heading_, Ink::secondary);
        layout_->addWidget(heading_);
        body_ = new MarkdownBlockView(content_, VornDocEnvironment::of(this), this);
        body_->setObjectName(QStringLiteral("notes.body"));
        body_->setMuted(true);
        layout_->addWidget(body_);
        applyScheme(this);
    } else {
        body_->setContent(content_);
    }
    // The box reads as one element: its heading, then its notes.
    setAccessibleName(VornNotesStyle::label() + QStringLiteral(", ") + content_.trimmed());
    update();
}

void VornNotes::paintEvent(QPaintEvent*)
{
    if (style().isEmpty) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Qt counts a dash pattern in pen widths; the outline is one point wide, so the pattern is in points.
    QPen pen(VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::separator)}.resolve(this),
             NotesM::borderWidth);
    pen.setDashPattern({NotesM::dashLength / NotesM::borderWidth, NotesM::dashGap / NotesM::borderWidth});
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so half of it would fall outside the widget. With a width
    // of 1 the path moves in by 0.5 on each side.
    const qreal inset = NotesM::borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), NotesM::cornerRadius,
                            NotesM::cornerRadius);
}

} // namespace VornDocKit
