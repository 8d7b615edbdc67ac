#include "VornDocKit/Primitives/VornDocCard.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

VornDocChip::Look cardChipLook(const VornDocChipLook& look, Ink ink)
{
    const double alpha = look.tintAlpha;
    return {VornDocTypography::monospaced(VornDocTypography::meta()),
            look.paddingHorizontal,
            look.paddingVertical,
            [ink, alpha](const VornDocEnvironment& environment) {
                QColor tint = inkColor(ink, environment);
                tint.setAlphaF(float(tint.alphaF() * alpha));
                return tint;
            },
            [ink](const VornDocEnvironment& environment) { return inkColor(ink, environment); },
            look.cornerRadius};
}

VornDocChip* makeCardChip(const QString& text, Ink tint, const VornDocChipLook& look, QWidget* parent)
{
    return new VornDocChip(text, cardChipLook(look, tint), parent);
}

VornDocChip* makeFactChip(const VornDocFactChip& chip, const VornDocChipLook& look, QWidget* parent)
{
    VornDocChip* view = makeCardChip(chip.text(), chip.isFallback ? Ink::secondary : Ink::accent, look, parent);
    view->setObjectName(chip.key);
    return view;
}

VornDocChipRows::VornDocChipRows(const QList<QList<VornDocFactChip>>& rows, const VornDocChipLook& look, double chipSpacing,
                                 double rowSpacing, QWidget* parent)
    : QWidget(parent), rowCount_(int(rows.size()))
{
    setObjectName(QStringLiteral("card.chips"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(rowSpacing));
    for (const QList<VornDocFactChip>& row : rows) {
        auto* line = new QHBoxLayout;
        line->setSpacing(qRound(chipSpacing));
        for (const VornDocFactChip& chip : row) {
            VornDocChip* view = makeFactChip(chip, look, this);
            chips_.append(view);
            line->addWidget(view, 0, Qt::AlignVCenter);
        }
        line->addStretch(1);
        column->addLayout(line);
    }
}

QWidget* chipStrip(const QList<VornDocFactChip>& chips, const VornDocChipLook& look, double chipSpacing, VornDocChipRows** row,
                   QWidget* parent)
{
    auto* strip = new VornDocScrollStrip(parent);
    strip->setObjectName(QStringLiteral("card.chipStrip"));
    auto* chipsRow = new VornDocChipRows({chips}, look, chipSpacing);
    strip->setRow(chipsRow);
    if (row) *row = chipsRow;
    return strip;
}

QFont cardTitleFont()
{
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    return font;
}

VornDocCardHeadLook quietHeadLook(double glyphSize, double spacing)
{
    return {.titleInk = Ink::secondary, .glyphSize = glyphSize, .spacing = spacing, .glyphInk = Ink::secondary};
}

VornDocCardHead::VornDocCardHead(const ResolvedGlyph& glyph, const QString& title, const VornDocCardHeadLook& look,
                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("card.head"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(qRound(look.spacing));
    auto* glyphView = new VornDocGlyphView(glyph, look.glyphSize, look.glyphWeight, this);
    glyphView->setObjectName(QStringLiteral("card.glyph"));
    setInk(glyphView, look.glyphInk);
    row_->addWidget(glyphView, 0, Qt::AlignVCenter);
    row_->addStretch(1);
    title_ = addText(look.upperCaseTitle ? title.toUpper() : title, look.titleFont, look.titleInk);
    title_->setObjectName(QStringLiteral("card.title"));
    install();
}

VornDocCardHead::VornDocCardHead(const QString& glyphWord, const QString& title, const VornDocCardHeadLook& look, QWidget* parent)
    : VornDocCardHead(VornDocIconResolver::resolved(glyphWord), title, look, parent)
{
}

void VornDocCardHead::add(QWidget* widget)
{
    widget->setParent(this);
    // The spacer stays last.
    row_->insertWidget(row_->count() - 1, widget, 0, Qt::AlignVCenter);
}

QLabel* VornDocCardHead::addText(const QString& text, const QFont& font, Ink ink)
{
    // Authored words are shown as written, never read as markup.
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setInk(label, ink);
    add(label);
    return label;
}

VornDocChip* VornDocCardHead::addChip(const QString& text, Ink tint, const VornDocChipLook& look)
{
    VornDocChip* chip = makeCardChip(text, tint, look, this);
    add(chip);
    return chip;
}

VornDocCard::VornDocCard(Reading reading, QWidget* parent) : QWidget(parent), reading_(reading)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // The parts sit at the top through a trailing stretch, not the layout's own top alignment: an aligned
    // layout takes its size hint's height, which is short of what wrapped text needs in a narrow host.
    column_->addStretch(1);
    followScheme(this);
    repaintOnSchemeChange(this);
    install();
}

void VornDocCard::clear()
{
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    column_->addStretch(1);
    placard_ = nullptr;
    framed_ = false;
}

VornDocChromeEmptyState* VornDocCard::showPlacard(const QString& icon, const QString& title, const QString& detail)
{
    clear();
    column_->setContentsMargins(0, 0, 0, 0);
    placard_ = new VornDocChromeEmptyState(icon, title, detail, this);
    add(placard_);
    update();
    return placard_;
}

void VornDocCard::showFrame(double spacing, double padding)
{
    clear();
    framed_ = true;
    const int inset = qRound(padding);
    column_->setContentsMargins(inset, inset, inset, inset);
    column_->setSpacing(qRound(spacing));
    update();
}

void VornDocCard::add(QWidget* widget)
{
    widget->setParent(this);
    // The stretch stays last.
    column_->insertWidget(column_->count() - 1, widget);
}

VornDocCardHead* VornDocCard::addHead(const QString& glyphWord, const QString& title, const VornDocCardHeadLook& look)
{
    return addHead(VornDocIconResolver::resolved(glyphWord), title, look);
}

VornDocCardHead* VornDocCard::addHead(const ResolvedGlyph& glyph, const QString& title, const VornDocCardHeadLook& look)
{
    auto* head = new VornDocCardHead(glyph, title, look, this);
    add(head);
    return head;
}

VornDocCardHead* VornDocCard::addQuietHead(const QString& glyphWord, const QString& title, const QString& count, double glyphSize,
                                           double spacing)
{
    VornDocCardHead* head = addHead(glyphWord, title, quietHeadLook(glyphSize, spacing));
    head->addText(count, VornDocTypography::meta(), Ink::tertiary)->setObjectName(QStringLiteral("card.count"));
    head->setAccessibleHidden(true);
    return head;
}

VornDocChromeEmptyState* VornDocCard::addPlacard(const QString& icon, const QString& title, const QString& detail)
{
    placard_ = new VornDocChromeEmptyState(icon, title, detail, this);
    add(placard_);
    return placard_;
}

VornDocChipRows* VornDocCard::addChipRows(const QList<QList<VornDocFactChip>>& rows, const VornDocChipLook& look,
                                          double chipSpacing, double rowSpacing)
{
    auto* chips = new VornDocChipRows(rows, look, chipSpacing, rowSpacing, this);
    add(chips);
    return chips;
}

VornDocPropertiesLedger* VornDocCard::addLedger(const QList<VornDocLedgerRow>& rows, double keyWidth, double rowSpacing,
                                                double columnSpacing)
{
    auto* ledger = new VornDocPropertiesLedger(rows, keyWidth, rowSpacing, columnSpacing, this);
    ledger->setObjectName(QStringLiteral("card.ledger"));
    add(ledger);
    return ledger;
}

void VornDocCard::finish()
{
    applyScheme(this);
    updateGeometry();
    update();
}

QColor VornDocCard::fillColor() const
{
    return frameLook_.insetFill ? vornTertiaryBackground.resolve(this) : vornSecondaryBackground.resolve(this);
}
QColor VornDocCard::strokeColor() const { return vornSeparator.resolve(this); }

QAccessible::Role VornDocCard::accessibleRole() const
{
    return framed_ && reading_ == Reading::wholeCard ? QAccessible::StaticText : QAccessible::Grouping;
}

QString VornDocCard::accessibleLabel() const
{
    // The placard speaks for itself, and a card read by its head leaves the label to the head.
    if (reading_ == Reading::labelledGroup) return label_;
    return framed_ && reading_ == Reading::wholeCard ? label_ : QString();
}

void VornDocCard::paintEvent(QPaintEvent*)
{
    if (!framed_) return;
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Platform::ViewKit::Shape card =
        frameLook_.cornerRadius ? Platform::ViewKit::Shape::rounded(*frameLook_.cornerRadius) : theme.cardShape();
    card.fill(painter, QRectF(rect()), fillColor());
    if (frameLook_.outlined) card.strokeInside(painter, QRectF(rect()), strokeColor(), theme.borderW);
}

} // namespace VornDocKit
