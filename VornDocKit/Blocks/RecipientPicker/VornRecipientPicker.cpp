/*
 * Builds the picker card and keeps it in step with its props. The constructor creates the child
 * widgets once; after that applyStyle() resolves a style from the props and pours its words and
 * flags into those same children, at construction and again on each setProps(). The submit press
 * goes the other way, from the button to the callback held in the props. The small widgets that
 * paint themselves look up their colours while painting, so a repaint is enough to pick up a
 * changed scheme.
 */
#include "VornDocKit/Blocks/RecipientPicker/VornRecipientPicker.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Badge/VornBadge.h"
#include "VornDocKit/Blocks/ChipInput/VornChipInput.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornHandButton.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace PickerM = VornRecipientPickerMetrics;
using Platform::ViewKit::Shape;

namespace {

// Resolved against the widget being painted. The callers are paint handlers, so the colour is
// never stored and cannot go stale.
QColor pickerChrome(VornChromeRole role, const QWidget* widget)
{
    return VornChromeColorStyle{VornChromeColorStyle::Source::of(role)}.resolve(widget);
}

// The head reads as one element: the heading and the registry, not its glyph and chip one by one.
class PickerHead final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    explicit PickerHead(QWidget* parent) : QWidget(parent)
    {
        Platform::ViewKit::AccessibleControl::install();
        setObjectName(QStringLiteral("recipientPicker.head"));
    }
    // Written by applyStyle() on each pass. Since the children are hidden from assistive
    // technology, this text is what stands for the whole head.
    QString label;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return label; }
    bool accessibleChildrenHidden() const override { return true; }
};

// The person glyph in the secondary colour.
class PickerGlyph final : public QWidget {
public:
    explicit PickerGlyph(QWidget* parent) : QWidget(parent)
    {
        // Rounded up so that a fractional glyph size does not lose its last part pixel to the
        // widget's edge.
        const int side = int(std::ceil(PickerM::headGlyphSize));
        setFixedSize(side, side);
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Platform::ViewKit::Symbols::draw(painter, QRectF(rect()), VornRecipientPickerStyle::glyph(),
                                         inkColor(Ink::secondary, VornDocEnvironment::of(this)));
    }
};

// A stand-in for an entry the host would resolve: a circle and a bar that narrows row by row, on the
// inset colour. It is drawing only, hidden from assistive technology.
class SkeletonRow final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    SkeletonRow(int at, QWidget* parent) : QWidget(parent), at_(at)
    {
        Platform::ViewKit::AccessibleControl::install();
        setObjectName(QStringLiteral("recipientPicker.row"));
        // One avatar plus the padding above and below it. The bar and the circle centre themselves
        // on this height, so a taller avatar needs no other change here.
        setFixedHeight(int(PickerM::rowAvatarSize + 2 * PickerM::rowPaddingVertical));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        repaintOnSchemeChange(this);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    QString accessibleLabel() const override { return {}; }
    bool accessibleHidden() const override { return true; }
    // The bar's room and the bar itself, in this row's coordinates.
    QRectF barArea() const
    {
        // The bar starts after the left padding, the avatar and one gap, and may run to the right
        // padding. On a card narrower than that the subtraction goes negative, so the width is
        // held at zero.
        const qreal left = PickerM::rowPaddingHorizontal + PickerM::rowAvatarSize + PickerM::spacing;
        return {left, (height() - PickerM::rowBarHeight) / 2, std::max<qreal>(0, width() - PickerM::rowPaddingHorizontal - left),
                PickerM::rowBarHeight};
    }
    QRectF bar() const
    {
        // The row's index picks the share of the room the bar takes: with 200 of room and a
        // fraction of 0.5 the bar is 100 wide, from the same left edge.
        const QRectF area = barArea();
        return {area.left(), area.top(), area.width() * VornRecipientPickerStyle::rowWidthFraction(at_), area.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor inset = pickerChrome(VornChromeRole::docInset, this);
        // The ground is the inset colour with its own alpha scaled, not replaced, so a translucent
        // theme colour stays translucent: an alpha of 0.8 with a fill factor of 0.5 would give
        // 0.4. The circle and bar then use the unscaled inset, which is what sets them off from
        // the ground.
        QColor ground = inset;
        ground.setAlphaF(ground.alphaF() * float(PickerM::rowFillAlpha));
        Shape::rounded(PickerM::rowCornerRadius).fill(painter, QRectF(rect()), ground);
        Shape::circle().fill(painter,
                             QRectF(PickerM::rowPaddingHorizontal, (height() - PickerM::rowAvatarSize) / 2, PickerM::rowAvatarSize,
                                    PickerM::rowAvatarSize),
                             inset);
        Shape::rounded(PickerM::rowBarCornerRadius).fill(painter, bar(), inset);
    }

private:
    int at_;
};

// Shared by sizeHint() and paintEvent(), so the label is measured in the font it is drawn in.
// Changing the font in one place alone would clip the label or leave it loose.
QFont submitFont() { return textStyleFont(TextStyle::subheadline, QFont::DemiBold); }

// The submit label on the accent in the theme's control corners; the pointing hand only while live.
class PickerSubmit final : public VornHandButton {
public:
    explicit PickerSubmit(QWidget* parent) : VornHandButton(parent)
    {
        setObjectName(QStringLiteral("recipientPicker.submit"));
        setAccessibleDescription(VornRecipientPickerStyle::submitHint());
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setLabel(const QString& label)
    {
        setText(label);
        setAccessibleName(label);
        // The size policy is fixed, so the button's width is its sizeHint(), which depends on the
        // text. The layout has to be told to ask again, or a longer label would be drawn in the
        // old width.
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        // Text advance and height are fractional; rounding the padded sums up keeps the last glyph
        // inside the button.
        const QFontMetricsF metrics(submitFont());
        return {int(std::ceil(metrics.horizontalAdvance(text()) + 2 * PickerM::submitPaddingHorizontal)),
                int(std::ceil(metrics.height() + 2 * PickerM::submitPaddingVertical))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The platform's plain button dims a disabled one; the colours stay the accent's.
        if (!isEnabled()) painter.setOpacity(0.4);
        // The opacity set above applies to the shape and the label alike, so both fade together
        // while the button is disabled.
        theme.buttonShape().fill(painter, QRectF(rect()), theme.accent);
        painter.setFont(submitFont());
        painter.setPen(theme.onAccent);
        painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

} // namespace

VornRecipientPicker::VornRecipientPicker(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("recipientPicker"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    const int pad = int(PickerM::padding);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(int(PickerM::spacing));

    // The concrete type is private to this file, so the member is a plain QWidget and applyStyle()
    // casts it back. Whatever is stored in head_ must therefore be a PickerHead; the same goes for
    // submit_ and PickerSubmit.
    auto* head = new PickerHead(this);
    head_ = head;
    auto* headRow = new QHBoxLayout(head_);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(int(PickerM::headSpacing));
    headRow->addWidget(new PickerGlyph(head_), 0, Qt::AlignVCenter);
    heading_ = new QLabel(head_);
    heading_->setObjectName(QStringLiteral("recipientPicker.heading"));
    heading_->setTextFormat(Qt::PlainText);
    QFont headingFont = VornDocTypography::meta();
    headingFont.setWeight(QFont::DemiBold);
    heading_->setFont(headingFont);
    setInk(heading_, Ink::secondary);
    headRow->addWidget(heading_, 0, Qt::AlignVCenter);
    // The chip starts with no text and gets its word from applyStyle(). Its colour is a function
    // of the widget, not a fixed value, so the accent comes from the environment the chip sits in.
    modeChip_ = new VornBadgeChip({QString(), [](const QWidget* at) { return VornDocEnvironment::of(at).vornTheme.accent; },
                                   VornBadgeChip::defaultFont(), VornBadgeMetrics::paddingHorizontal, VornBadgeMetrics::paddingVertical,
                                   VornBadgeMetrics::fillAlpha, std::nullopt},
                                  head_);
    modeChip_->setObjectName(QStringLiteral("recipientPicker.mode"));
    headRow->addWidget(modeChip_, 0, Qt::AlignVCenter);
    // The flexible gap keeps at least 8 between the chip and the registry's name.
    headRow->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // One line, cut in the middle when space runs out, so both the start and the end of a long
    // registry name stay readable.
    source_ = new VornDocLineLimitedText(QString(), VornDocTypography::monospaced(VornDocTypography::meta()), 1, Ink::tertiary,
                                         Qt::ElideMiddle, head_);
    source_->setObjectName(QStringLiteral("recipientPicker.source"));
    QSizePolicy sourcePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // setSizePolicy() replaces the whole policy, and a newly made QSizePolicy has height-for-width
    // off, so the flag is set on it before it is installed.
    sourcePolicy.setHeightForWidth(true);
    source_->setSizePolicy(sourcePolicy);
    headRow->addWidget(source_, 0, Qt::AlignVCenter);
    column->addWidget(head_);

    field_ = new VornChipInput({}, this);
    column->addWidget(field_);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(int(PickerM::rowSpacing));
    for (int at = 0; at < PickerM::placeholderRows; ++at) {
        // The index is fixed at construction and sets how wide this row's bar is. The rows do not
        // depend on the props, so applyStyle() leaves them alone.
        auto* row = new SkeletonRow(at, this);
        rows->addWidget(row);
        rows_ << row;
    }
    column->addLayout(rows);

    auto* submit = new PickerSubmit(this);
    submit_ = submit;
    column->addWidget(submit_, 0, Qt::AlignLeft);
    // Connected once. The callback is read from props_ at the moment of the press, so setProps()
    // can swap it without reconnecting.
    connect(submit_, &QAbstractButton::clicked, this, [this] {
        // A copy: the host may rebuild the document, this card with it, from its callback.
        const std::function<void()> onSubmit = props_.onSubmit;
        // Calling an empty std::function throws std::bad_function_call, so a press with no
        // callback has to stop here.
        if (onSubmit) onSubmit();
    });

    // Must come after all the children exist, since it dereferences the heading, chip, source
    // text, field and button without checking them.
    applyStyle();
    followScheme(this);
    repaintOnSchemeChange(this);
}

VornRecipientPicker::VornRecipientPicker() : VornRecipientPicker(Props{}) {}

void VornRecipientPicker::setProps(Props props)
{
    // Stored first, because applyStyle() reads the props back through style(). The children are
    // kept, not rebuilt.
    props_ = std::move(props);
    applyStyle();
}

VornRecipientPickerStyle VornRecipientPicker::style() const
{
    // The style learns only whether a callback is present. The recorded action travels separately,
    // so an action with no callback still resolves as not wired.
    return VornRecipientPickerStyle::resolve(props_.mode, props_.source, props_.onSubmitAction, bool(props_.onSubmit));
}

void VornRecipientPicker::applyStyle()
{
    const VornRecipientPickerStyle resolved = style();
    static_cast<PickerHead*>(head_)->label = resolved.accessibilityLabel;
    heading_->setText(resolved.heading);
    // Read, change one field, write back: the colour function, font, paddings and fill chosen in
    // the constructor survive the update.
    VornBadgeChip::Props chip = modeChip_->props();
    chip.text = resolved.modeWord;
    modeChip_->setProps(chip);
    // With no source the text is hidden as well as emptied, so a name left from earlier props
    // cannot linger.
    source_->setVisible(resolved.showsSource);
    source_->setText(resolved.source.value_or(QString()));
    // The field keeps what the reader typed; only its prompt follows the mode.
    VornChipInput::Props fieldProps = field_->props();
    fieldProps.placeholder = resolved.placeholder;
    field_->setProps(fieldProps);
    static_cast<PickerSubmit*>(submit_)->setLabel(resolved.submitLabel);
    // A disabled QAbstractButton emits no clicked(), so this one flag governs both the press and
    // the dimmed look.
    submit_->setEnabled(resolved.canSubmit());
}

void VornRecipientPicker::paintEvent(QPaintEvent*)
{
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Qt paints a parent before its children, so this card ground lies beneath the head, field,
    // rows and button.
    theme.cardShape().fill(painter, QRectF(rect()), pickerChrome(VornChromeRole::docCard, this));
}

} // namespace VornDocKit
