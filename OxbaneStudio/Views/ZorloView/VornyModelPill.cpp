/*
 * Lays out and paints a circle that holds a mark, with a titled capsule hanging from its foot, and
 * keeps that title in step with the chat store. Painting and the size hint measure the same elided
 * title, so the widget asks for the room its drawing needs. A changed title asks for a new layout
 * and a repaint. The mark is a child widget that paints itself over the circle. Pill and mark both
 * let the mouse through, so clicks have to be taken by what lies around them.
 */
#include "OxbaneStudio/Views/ZorloView/VornyModelPill.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Symbols.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include <QPainter>

#include <cmath>

namespace OxbaneStudio {

namespace {

constexpr double circleSide = 52;
constexpr double capsuleHeight = 22;
constexpr double titleLimit = 150;

QFont pillTitleFont() { return Fonts::system(12, QFont::DemiBold); }

} // namespace

PanelHeadPill::PanelHeadPill(QWidget* mark, QString title, bool showsChevron, bool ringsMark, QWidget* parent)
    : QWidget(parent), mark_(mark), title_(std::move(title)), showsChevron_(showsChevron), ringsMark_(ringsMark)
{
    // The pill becomes the mark's parent and deletes it with itself, so the mark must not be null.
    mark_->setParent(this);
    mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(title_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PanelHeadPill::setTitle(const QString& title)
{
    // The store connection below calls this on every change, whatever the field; an equal title
    // ends here without a new layout.
    if (title_ == title)
        return;
    title_ = title;
    setAccessibleName(title_);
    updateGeometry();
    update();
}

QString PanelHeadPill::title() const { return title_; }

QString PanelHeadPill::shownTitle() const
{
    return QFontMetricsF(pillTitleFont()).elidedText(title_, Qt::ElideMiddle, titleLimit);
}

QRectF PanelHeadPill::capsule() const
{
    const double titleWidth = QFontMetricsF(pillTitleFont()).horizontalAdvance(shownTitle());
    // A title 60 points wide with a chevron gives 10 + 60 + 4 + 8 + 10 = 92. The top is at 52 - 4
    // = 48, so the circle covers the capsule's upper 4 points.
    const double width = 10 + titleWidth + (showsChevron_ ? 4 + 8 : 0) + 10;
    return {(this->width() - width) / 2.0, circleSide - 4, width, capsuleHeight};
}

QSize PanelHeadPill::sizeHint() const
{
    const double titleWidth = QFontMetricsF(pillTitleFont()).horizontalAdvance(shownTitle());
    // The same sum as in capsule(), but at least the circle's width: a 92-point capsule asks for
    // 94 by 71. Paddings changed in one place must change in the other.
    const double width = std::max(circleSide, 20 + titleWidth + (showsChevron_ ? 12 : 0));
    return {int(std::ceil(width)) + 2, int(std::ceil(circleSide - 4 + capsuleHeight)) + 1};
}

void PanelHeadPill::resizeEvent(QResizeEvent*)
{
    const QSize size = mark_->sizeHint().boundedTo(QSize(int(circleSide), int(circleSide)));
    mark_->setGeometry(int((width() - size.width()) / 2), int((circleSide - size.height()) / 2), size.width(), size.height());
}

void PanelHeadPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The capsule first: the circle lies over its top edge.
    const QRectF pill = capsule().adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Chrome::border.resolve(this), 1));
    painter.setBrush(Chrome::surfaceSolid.resolve(this));
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setFont(pillTitleFont());
    painter.setPen(Chrome::text.resolve(this));
    const QString shown = shownTitle();
    const double titleWidth = QFontMetricsF(pillTitleFont()).horizontalAdvance(shown);
    const QRectF text(capsule().left() + 10, capsule().top(), titleWidth + 1, capsuleHeight);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
    // The text rectangle is one point wider than the title, so starting 3 past it leaves the
    // 4-point gap that capsule() counts.
    if (showsChevron_)
        Symbols::draw(painter, QRectF(text.right() + 3, capsule().top() + (capsuleHeight - 8) / 2, 8, 8), QStringLiteral("chevron.down"),
                      Chrome::muted.resolve(this));
    const QRectF circle((width() - circleSide) / 2.0, 0, circleSide, circleSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Chrome::surfaceSolid.resolve(this));
    painter.drawEllipse(circle);
    if (ringsMark_) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Chrome::border.resolve(this), 1));
        painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

VornyModelPill::VornyModelPill(VornChatStore& store, QWidget* parent)
    : PanelHeadPill(new PanelIconView({PanelIcon::Kind::emblem, QStringLiteral("jz-cactus")}, 32, QFont::Medium, Chrome::accent),
                    titleFor(store.headerLabel()), true, true, parent)
{
    setObjectName(QStringLiteral("panel.vorny.modelPill"));
    connect(&store, &VornChatStore::changed, this, [this, &store] { setTitle(titleFor(store.headerLabel())); });
}

QString VornyModelPill::titleFor(const QString& headerLabel)
{
    // Only this exact label is shortened; a device's or another model's label passes through
    // unchanged.
    return headerLabel == QStringLiteral("Zorlo \u00B7 Cloud") ? QStringLiteral("Zorlo") : headerLabel;
}

} // namespace OxbaneStudio
