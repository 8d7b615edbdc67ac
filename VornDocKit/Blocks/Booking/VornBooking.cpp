/*
 * Builds the card's widgets from its inputs and keeps the reader's picks as positions in the
 * resolved lists. New inputs go through rebuild(), which resolves them once into resolved_, throws
 * the old body away and creates fresh buttons, then calls showPicks() to put the picks back on
 * them. A click takes a shorter path: store the position, showPicks(), then report(), with no
 * rebuild. Drawing, picking and reporting all index the same resolved_, so the button lists must
 * stay in step with it.
 */
#include "VornDocKit/Blocks/Booking/VornBooking.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace BookingM = VornBookingMetrics;
using Platform::ViewKit::Shape;

namespace {

// Scales the colour's own alpha instead of replacing it, so a colour that is already translucent
// stays in proportion: alpha 0.5 tinted by 0.2 becomes 0.1.
QColor bookingTint(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

QLabel* bookingText(const QString& text, const QFont& font, Ink ink, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // QLabel guesses the format by default, so authored text that looks like markup would be
    // rendered as rich text. Plain text shows it as written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setInk(label, ink);
    return label;
}

// Shown in capitals; the text itself is kept.
QLabel* sectionLabel(const QString& text, QWidget* parent)
{
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    font.setCapitalization(QFont::AllUppercase);
    QLabel* label = bookingText(text, font, Ink::secondary, parent);
    label->setObjectName(QStringLiteral("booking.section"));
    return label;
}

// One service: its radio mark, its name and its meta line on a rounded ground; the whole row clicks.
class ServiceRow final : public QAbstractButton {
public:
    // The meta line is worked out once here. A service without one gets an empty string, which
    // sizeHint() and paintEvent() both take as "no meta column". A row is not updated in place:
    // rebuild() makes a new one.
    ServiceRow(const VornBookingService& service, QWidget* parent)
        : QAbstractButton(parent), meta_(VornBookingStyle::serviceMeta(service).value_or(QString()))
    {
        setObjectName(QStringLiteral("booking.service"));
        setText(service.name);
        setAccessibleName(service.name);
        setCheckable(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // No colour is cached in the row; paintEvent() reads them from the environment, so a
        // repaint is enough to pick up new ones.
        repaintOnSchemeChange(this);
    }
    const QString& meta() const { return meta_; }
    // Adds up the same parts paintEvent() lays out: padding, mark, gap, name, gap, meta. The sums
    // are rounded up, so 180.2 asks for 181 and the text does not lose a fraction of a pixel. The
    // result depends on the checked state, because nameFont() does.
    QSize sizeHint() const override
    {
        const QFontMetricsF name(nameFont()), meta(VornDocTypography::meta());
        const double width = 2 * BookingM::servicePaddingHorizontal + symbolSide() + 8 + name.horizontalAdvance(text()) + 8 +
                             (meta_.isEmpty() ? 0 : meta.horizontalAdvance(meta_));
        return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(std::max(name.height(), symbolSide()) + 2 * BookingM::servicePaddingVertical))};
    }
    // A minimum width of zero lets a narrow card squeeze the row below its text width, where
    // paintEvent() shortens the name. The height is not allowed to shrink.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ground = isChecked() ? bookingTint(environment.vornTheme.accent, BookingM::selectedTintAlpha)
                                          : VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docInset)}.resolve(environment);
        Shape::rounded(BookingM::serviceCornerRadius).fill(painter, QRectF(rect()), ground);
        const QRectF inner = QRectF(rect()).adjusted(BookingM::servicePaddingHorizontal, BookingM::servicePaddingVertical,
                                                     -BookingM::servicePaddingHorizontal, -BookingM::servicePaddingVertical);
        const double side = symbolSide();
        const QRectF mark(inner.left(), inner.center().y() - side / 2, side, side);
        Platform::ViewKit::Symbols::draw(painter, mark, isChecked() ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle"),
                                         isChecked() ? environment.vornTheme.accent : inkColor(Ink::secondary, environment));
        // Tracks the right edge still free for the name. The meta text is placed first and takes
        // its full width, so a tight row shortens the name and not the meta. With an inner edge at
        // 300 and a meta 60 wide, the meta starts at 240 and the name must end by 232.
        double right = inner.right();
        if (!meta_.isEmpty()) {
            painter.setFont(VornDocTypography::meta());
            painter.setPen(inkColor(Ink::secondary, environment));
            const double metaWidth = QFontMetricsF(VornDocTypography::meta()).horizontalAdvance(meta_);
            // The extra unit of width gives the measured text some slack, as drawText() clips to
            // its rectangle.
            painter.drawText(QRectF(right - metaWidth, inner.top(), metaWidth + 1, inner.height()), Qt::AlignVCenter | Qt::AlignLeft, meta_);
            right -= metaWidth + 8;
        }
        painter.setFont(nameFont());
        painter.setPen(inkColor(Ink::primary, environment));
        // In a very narrow row the mark and meta can use up all the space; the clamp then gives
        // the name a width of zero instead of a negative one.
        const QRectF nameBox(mark.right() + 8, inner.top(), std::max(0.0, right - mark.right() - 8), inner.height());
        painter.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(nameFont()).elidedText(text(), Qt::ElideRight, nameBox.width()));
    }

private:
    // Used for both measuring and painting, so the two agree. The chosen row is heavier and may
    // need more width, which is why showPicks() calls updateGeometry() on the rows.
    QFont nameFont() const
    {
        QFont font = VornDocTypography::body();
        font.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
        return font;
    }
    // Takes the body point size directly as a length in widget coordinates, so the mark keeps one
    // size whatever the weight of the name.
    static double symbolSide() { return VornDocTypography::bodyPointSize; }
    QString meta_;
};

// One slot: its time on a capsule as wide as its grid cell; the whole capsule clicks.
class SlotPill final : public QAbstractButton {
public:
    SlotPill(const QString& slot, QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("booking.slot"));
        setText(slot);
        setAccessibleName(slot);
        setCheckable(true);
        repaintOnSchemeChange(this);
    }
    // Measures with the widget's own font(), so the pill's font has to be set before its size
    // means anything.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * BookingM::slotPaddingHorizontal)),
                static_cast<int>(std::ceil(metrics.height() + 2 * BookingM::slotPaddingVertical))};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    // The weight does not depend on the checked state, unlike a service row's, so picking a slot
    // leaves the pill's size hint alone.
    static QFont pillFont()
    {
        QFont font = VornDocTypography::meta();
        font.setWeight(QFont::Medium);
        return font;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor accent = VornDocEnvironment::of(this).vornTheme.accent;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::capsule().fill(painter, QRectF(rect()), isChecked() ? accent : bookingTint(accent, BookingM::slotTintAlpha));
        painter.setFont(font());
        painter.setPen(isChecked() ? QColor(Qt::white) : accent);
        // Only the sides are inset. The text is centred over the full height, and a cell narrower
        // than the time gets an elided text.
        const QRectF inner = QRectF(rect()).adjusted(BookingM::slotPaddingHorizontal, 0, -BookingM::slotPaddingHorizontal, 0);
        painter.drawText(inner, Qt::AlignCenter, QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, inner.width()));
    }
};

} // namespace

// The outer layout and its margins are made once and outlive each rebuild, which swaps only the
// body inside them. They must exist before rebuild() runs, because it ends by adding the body to
// layout().
VornBooking::VornBooking(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("booking"));
    auto* column = new QVBoxLayout(this);
    const int padding = static_cast<int>(BookingM::padding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    rebuild();
    followScheme(this);
    repaintOnSchemeChange(this);
}

// The picks are left untouched and nothing is reported. They are positions, not names: a pick of
// day 0, slot 2 marks the third pill of the new first day, whatever time that now is, or no pill
// if there are fewer.
void VornBooking::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

// Resolves afresh from the props on each call. The card itself works from the copy rebuild() keeps
// in resolved_.
VornBookingStyle VornBooking::style() const
{
    return VornBookingStyle::resolve(props_.title, props_.serviceLabel, props_.services, props_.days);
}

void VornBooking::rebuild()
{
    resolved_ = style();
    // Deleting the body also deletes its child rows and pills, so the lists must be emptied before
    // they are used again. placard_ is reset too, since it is set again only when the card is
    // empty. On the first call body_ is null and the delete does nothing.
    delete body_;
    serviceRows_.clear();
    slotPills_.clear();
    placard_ = nullptr;
    body_ = new QWidget(this);
    auto* stack = new QVBoxLayout(body_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(static_cast<int>(BookingM::spacing));

    head_ = new VornDocAccessibleGroup(VornDocAccessibleGroup::Reading::combined, body_);
    head_->setObjectName(QStringLiteral("booking.head"));
    head_->setAccessibleLabel(resolved_.accessibilityLabel);
    auto* headRow = new QHBoxLayout(head_);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(static_cast<int>(BookingM::headSpacing));
    auto* glyph = new VornDocGlyphView(VornBookingStyle::headSymbol(), BookingM::glyphSize, QFont::Normal, head_);
    setInk(glyph, Ink::accent);
    headRow->addWidget(glyph, 0, Qt::AlignVCenter);
    QLabel* title = bookingText(resolved_.title, textStyleFont(TextStyle::headline), Ink::primary, head_);
    title->setObjectName(QStringLiteral("booking.title"));
    headRow->addWidget(title, 0, Qt::AlignVCenter);
    QLabel* counts = bookingText(resolved_.countsLabel, VornDocTypography::meta(), Ink::secondary, head_);
    counts->setObjectName(QStringLiteral("booking.counts"));
    headRow->addWidget(counts, 0, Qt::AlignVCenter);
    headRow->addStretch(1);
    stack->addWidget(head_);

    // Outside this case placard_ stays null, so users of placard() have to check it.
    if (resolved_.isEmpty) {
        placard_ = new VornDocChromeEmptyState(VornBookingStyle::headSymbol(), resolved_.title, VornBookingStyle::emptyDetail(), body_);
        placard_->setObjectName(QStringLiteral("booking.placard"));
        stack->addWidget(placard_);
    }
    if (!resolved_.services.isEmpty()) {
        auto* section = new QVBoxLayout;
        section->setSpacing(static_cast<int>(BookingM::sectionSpacing));
        section->addWidget(sectionLabel(resolved_.serviceLabel, body_));
        auto* rows = new QVBoxLayout;
        rows->setSpacing(static_cast<int>(BookingM::serviceSpacing));
        for (int index = 0; index < resolved_.services.size(); ++index) {
            auto* row = new ServiceRow(resolved_.services[index], body_);
            // The position is captured by value and stays valid for the life of the row, because
            // resolved_ changes only in rebuild(), which replaces the rows as well.
            connect(row, &QAbstractButton::clicked, this, [this, index] { pickService(index); });
            rows->addWidget(row);
            serviceRows_ << row;
        }
        section->addLayout(rows);
        stack->addLayout(section);
    }
    if (!resolved_.days.isEmpty()) {
        auto* dayList = new QVBoxLayout;
        dayList->setSpacing(static_cast<int>(BookingM::daySpacing));
        for (int day = 0; day < resolved_.days.size(); ++day) {
            auto* section = new QVBoxLayout;
            section->setSpacing(static_cast<int>(BookingM::sectionSpacing));
            section->addWidget(sectionLabel(resolved_.days[day].date, body_));
            QList<QAbstractButton*> pills;
            if (resolved_.days[day].slots_.isEmpty()) {
                QLabel* unavailable = bookingText(VornBookingStyle::unavailableLabel(), VornDocTypography::meta(), Ink::secondary, body_);
                unavailable->setObjectName(QStringLiteral("booking.unavailable"));
                section->addWidget(unavailable);
            } else {
                auto* grid = new VornDocAdaptiveGrid({BookingM::slotMinWidth, 0, BookingM::slotSpacing, BookingM::slotSpacing, 0}, body_);
                grid->setObjectName(QStringLiteral("booking.slots"));
                QList<QWidget*> cells;
                for (int slot = 0; slot < resolved_.days[day].slots_.size(); ++slot) {
                    auto* pill = new SlotPill(resolved_.days[day].slots_[slot], nullptr);
                    // The pill reads font() when it measures and when it paints; without this call
                    // it would do both in the inherited font.
                    pill->setFont(SlotPill::pillFont());
                    connect(pill, &QAbstractButton::clicked, this, [this, day, slot] { pickSlot(day, slot); });
                    cells << pill;
                    pills << pill;
                }
                grid->setCells(cells);
                section->addWidget(grid);
            }
            // A day without slots adds an empty list here, which keeps slotPills_[day] lined up
            // with resolved_.days[day]. Three slots followed by a full day give lists of 3 and 0.
            slotPills_ << pills;
            dayList->addLayout(section);
        }
        stack->addLayout(dayList);
    }
    layout()->addWidget(body_);
    // The new buttons start unchecked, so the kept picks have to be written onto them.
    showPicks();
    applyScheme(this);
    updateGeometry();
}

// Keeps the choice single without a button group. Qt toggles a checkable button before it emits
// clicked, so a second click on the chosen row would switch it off; rewriting the state of all
// buttons switches it back on. setChecked() does not emit clicked, so this cannot start another
// pick.
void VornBooking::showPicks()
{
    // Exactly one service row is chosen: the pick when it still fits, else the first.
    const std::optional<int> chosen = VornBookingStyle::selectedService(pickedService_, static_cast<int>(serviceRows_.size()));
    for (int index = 0; index < serviceRows_.size(); ++index) {
        serviceRows_[index]->setChecked(chosen == index);
        serviceRows_[index]->updateGeometry();
    }
    // Matches at most one pill. A pick that no longer fits, such as day 1, slot 0 when day 1 is
    // full, checks none but is still remembered.
    for (int day = 0; day < slotPills_.size(); ++day)
        for (int slot = 0; slot < slotPills_[day].size(); ++slot)
            slotPills_[day][slot]->setChecked(pickedSlot_ == std::pair(day, slot));
}

// The host is told last, when the card already shows the pick. Before a slot has been picked,
// report() returns without calling it.
void VornBooking::pickService(int index)
{
    pickedService_ = index;
    showPicks();
    report();
}

// A slot can be moved but not cleared: clicking the picked one again stores the same pair and
// reports it again.
void VornBooking::pickSlot(int day, int slot)
{
    pickedSlot_ = std::pair(day, slot);
    showPicks();
    report();
}

// Needs a listener and a picked slot; the service may still be unset and is passed on as it is.
// With day 0, slot 1 picked, a click on the second service asks for a selection of service 1 with
// that same slot. If no selection comes back, the host is not called.
void VornBooking::report()
{
    if (!props_.onSelect || !pickedSlot_) return;
    const auto selection = VornBookingStyle::selection(resolved_.services, resolved_.days, pickedService_, pickedSlot_->first, pickedSlot_->second);
    if (selection) props_.onSelect(*selection);
}

// Paints only the card's ground; the child widgets draw themselves over it.
void VornBooking::paintEvent(QPaintEvent*)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintChromeCard(painter, QRectF(rect()), environment);
}

} // namespace VornDocKit
