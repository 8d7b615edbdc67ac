/*
 * Draws the access-code card from its props: the constructor builds the widgets once, and
 * refresh() pushes the resolved style into them, at construction and whenever setProps() brings
 * different props. Nothing is rebuilt later; labels are retexted, shown or hidden. The painted
 * parts look up their colours from the widget's environment at paint time, so a scheme change
 * needs a repaint and not new widgets.
 */
#include "VornDocKit/Blocks/Gate/VornGate.h"

#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocSubmitFace.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace GateM = VornGateMetrics;
using Platform::ViewKit::Shape;

namespace {

QColor roleColor(VornChromeRole role, const QWidget* widget)
{
    return VornChromeColorStyle{VornChromeColorStyle::Source::of(role)}.resolve(widget);
}

// The label has no parent yet; it gets one when the layout holding it joins the card's layout.
QLabel* gateLabel(Ink ink, const QFont& font, bool wraps)
{
    auto* label = new QLabel;
    label->setFont(font);
    // Document text stays literal, so markup typed in a title shows as typed characters.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wraps);
    setInk(label, ink);
    return label;
}

class LockTile final : public QWidget {
public:
    LockTile()
    {
        setObjectName(QStringLiteral("gate.lock"));
        setFixedSize(static_cast<int>(GateM::lockSide), static_cast<int>(GateM::lockSide));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = theme.accent;
        // Scales the accent's own alpha rather than replacing it: an opaque accent is filled at
        // 0.12, one at 0.5 alpha at 0.06.
        tint.setAlphaF(static_cast<float>(tint.alphaF() * GateM::lockTintAlpha));
        Shape::rounded(VornGate::lockCornerRadius(theme)).fill(painter, rect(), tint);
        const qreal side = textStyleSize(TextStyle::body);
        const QRectF box(QPointF(width() / 2.0 - side / 2, height() / 2.0 - side / 2), QSizeF(side, side));
        Platform::ViewKit::Symbols::draw(painter, box, QStringLiteral("lock"), theme.accent);
    }
};

// Six dots on a well, read as one element labelled with the field label.
class CodeField final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    CodeField()
    {
        setObjectName(QStringLiteral("gate.field"));
        setMinimumHeight(static_cast<int>(GateM::fieldMinHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        install();
        repaintOnSchemeChange(this);
    }
    QString label;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return label; }
    QSize sizeHint() const override
    {
        // Six dots of 7 and five gaps of 6 make 72; with 10 of padding at either end the hint is
        // 92 wide and 36 high.
        const int dots = static_cast<int>(GateM::dotCount * GateM::dotSide + (GateM::dotCount - 1) * GateM::dotSpacing);
        return {dots + 2 * static_cast<int>(GateM::fieldPaddingHorizontal), static_cast<int>(GateM::fieldMinHeight)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(GateM::fieldCornerRadius).fill(painter, rect(), roleColor(VornChromeRole::docInset, this));
        const QColor dot = roleColor(VornChromeRole::separator, this);
        // At the minimum height of 36 the dots start at 14.5 from the top. They are laid out from
        // the left padding, at 10, 23, 36 and so on up to 75, so extra width stays empty on the
        // right.
        const qreal top = (height() - GateM::dotSide) / 2;
        for (int index = 0; index < static_cast<int>(GateM::dotCount); ++index) {
            const qreal left = GateM::fieldPaddingHorizontal + index * (GateM::dotSide + GateM::dotSpacing);
            Shape::circle().fill(painter, QRectF(left, top, GateM::dotSide, GateM::dotSide), dot);
        }
    }
};

} // namespace

VornGate::VornGate(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    auto* card = new QVBoxLayout(this);
    const int padding = static_cast<int>(GateM::padding);
    card->setContentsMargins(padding, padding, padding, padding);
    card->setSpacing(static_cast<int>(GateM::spacing));

    auto* header = new QHBoxLayout;
    header->setSpacing(static_cast<int>(GateM::headerSpacing));
    header->addWidget(new LockTile, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(static_cast<int>(GateM::titleSpacing));
    title_ = gateLabel(Ink::primary, textStyleFont(TextStyle::headline), true);
    title_->setObjectName(QStringLiteral("gate.title"));
    subtitle_ = gateLabel(Ink::secondary, textStyleFont(TextStyle::subheadline), true);
    subtitle_->setObjectName(QStringLiteral("gate.subtitle"));
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    // Only the titles stretch, so they take the width the tile leaves and wrap within it.
    header->addLayout(titles, 1);
    card->addLayout(header);

    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(static_cast<int>(GateM::fieldSpacing));
    fieldLabel_ = gateLabel(Ink::primary, textStyleFont(TextStyle::footnote, QFont::DemiBold), false);
    fieldLabel_->setObjectName(QStringLiteral("gate.fieldLabel"));
    field_ = new CodeField;
    fieldColumn->addWidget(fieldLabel_);
    fieldColumn->addWidget(field_);
    card->addLayout(fieldColumn);

    error_ = gateLabel(Ink::red, textStyleFont(TextStyle::footnote), true);
    error_->setObjectName(QStringLiteral("gate.error"));
    card->addWidget(error_);

    submit_ = new VornDocSubmitFace([](const VornTheme& theme) { return theme.buttonShape(); }, GateM::submitPaddingVertical, this);
    submit_->setObjectName(QStringLiteral("gate.submit"));
    card->addWidget(submit_);

    // Must come after the labels are in the card's layout: showing a label without a parent would
    // open it as a window of its own.
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornGate::setProps(Props props)
{
    // Equal props cost nothing. The comparison covers action too, so a change of action alone
    // still refreshes, with the same result on screen.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

// Resolved anew from the current props on each call, so there is no cached style to keep in step.
VornGateStyle VornGate::style() const
{
    return VornGateStyle::resolve(props_.title, props_.subtitle, props_.fieldLabel, props_.submitLabel, props_.error);
}

// The match is exact: 999 gives 8, while 998 or 4 passes through unchanged.
double VornGate::lockCornerRadius(const VornTheme& theme)
{
    return theme.radiusChip == GateM::pillRadiusSentinel ? GateM::lockCornerFallback : theme.radiusChip;
}

QWidget* VornGate::submitButton() const { return submit_; }

void VornGate::refresh()
{
    const VornGateStyle resolved = style();
    // The decision to draw uses the trimmed text; what is drawn is the text as authored.
    title_->setText(props_.title.value_or(QString()));
    title_->setVisible(resolved.showsTitle);
    subtitle_->setText(props_.subtitle.value_or(QString()));
    subtitle_->setVisible(resolved.showsSubtitle);
    fieldLabel_->setText(resolved.fieldLabel);
    // field_ is typed QWidget because CodeField is local to this file; the constructor puts
    // nothing else there, which is what makes the cast valid. The visible and the spoken label get
    // the same word.
    static_cast<CodeField*>(field_)->label = resolved.fieldLabel;
    error_->setText(props_.error.value_or(QString()));
    error_->setVisible(resolved.showsError);
    submit_->setFace(resolved.submitLabel, GateM::submitFillAlpha, resolved.isSubmitEnabled(),
                     resolved.submitAccessibilityLabel);
}

void VornGate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintChromeCard(painter, QRectF(rect()), VornDocEnvironment::of(this));
}

} // namespace VornDocKit
