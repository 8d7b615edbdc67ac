/*
 * Draws the composer and keeps it in step with its props, the picked chip and the typed text.
 * Typing, a chip click and setProps all end in applyStyle, which resolves one
 * VornRoutedChatInputStyle from that state and pushes it into the child widgets, so the decisions
 * stay in one place. A click on the send button or Return leads to send, which reads what it needs
 * before the host's callback runs. The chips and the well look up the theme each time they paint.
 */
#include "VornDocKit/Blocks/RoutedChatInput/VornRoutedChatInput.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace RoutedM = VornRoutedChatInputMetrics;
using Platform::ViewKit::Shape;

namespace {

QColor routedChrome(VornChromeRole role, const QWidget* widget)
{
    return VornChromeColorStyle{VornChromeColorStyle::Source::of(role)}.resolve(widget);
}

QFont routedChipFont()
{
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::Medium);
    return font;
}

// One mode chip: the mode on a capsule, tinted while chosen.
class RoutedModeChip final : public QAbstractButton {
public:
    RoutedModeChip(const QString& mode, QWidget* parent) : QAbstractButton(parent), hand_(new VornPointingHand(this))
    {
        setObjectName(QStringLiteral("routedChatInput.chip"));
        setText(mode);
        setAccessibleName(mode);
        setCheckable(true);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // Measures with the font paintEvent draws with, so the two must change together or the
        // label no longer fits. The sum is rounded up: a label 24.3 wide plus 10 on each side
        // gives 44.3, hence 45.
        const QFontMetricsF metrics(routedChipFont());
        return {int(std::ceil(metrics.horizontalAdvance(text()) + 2 * RoutedM::chipPaddingHorizontal)),
                int(std::ceil(metrics.height() + 2 * RoutedM::chipPaddingVertical))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = environment.vornTheme.accent;
        fill.setAlphaF(float(RoutedM::chipTintAlpha));
        Shape::capsule().fill(painter, QRectF(rect()), isChecked() ? fill : routedChrome(VornChromeRole::docInset, this));
        painter.setFont(routedChipFont());
        painter.setPen(isChecked() ? environment.vornTheme.accent : inkColor(Ink::secondary, environment));
        painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
            hand_->setWanted(VornPointingHand::wanted(event->type() == QEvent::HoverEnter, true));
        return QAbstractButton::event(event);
    }

private:
    VornPointingHand* hand_;
};

// The field's ground: the inset colour in a capsule or in the theme's control corners.
class RoutedWell final : public QWidget {
public:
    explicit RoutedWell(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("routedChatInput.well")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A theme radius of 100 or more asks for a full capsule; 8 gives corners of radius 8.
        const double radius = VornDocEnvironment::of(this).vornTheme.radiusBtn;
        const Shape shape = radius >= 100 ? Shape::capsule() : Shape::rounded(radius);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        shape.fill(painter, QRectF(rect()), routedChrome(VornChromeRole::docInset, this));
    }
};

// The send glyph in the accent; faded while there is nothing to send.
class RoutedSendButton final : public QAbstractButton {
public:
    explicit RoutedSendButton(QWidget* parent) : QAbstractButton(parent), hand_(new VornPointingHand(this))
    {
        setObjectName(QStringLiteral("routedChatInput.send"));
        setAccessibleName(VornRoutedChatInputStyle::sendLabel());
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        const int side = int(std::ceil(RoutedM::sendGlyphSize));
        setFixedSize(side, side);
        glyph_ = new VornDocGlyphView(VornRoutedChatInputStyle::sendGlyph(), RoutedM::sendGlyphSize, QFont::Medium, this);
        // The glyph is a child lying on the button, so mouse events must pass through it for the
        // button to be clicked.
        glyph_->setAttribute(Qt::WA_TransparentForMouseEvents);
        setInk(glyph_, Ink::accent);
    }

protected:
    // QAbstractButton leaves paintEvent pure virtual, so an override is needed even though the
    // glyph child does the drawing.
    void paintEvent(QPaintEvent*) override {}
    void changeEvent(QEvent* event) override
    {
        // applyStyle switches the enabled state as the draft turns blank or not. The hand is
        // withdrawn on either change, since the pointer may be resting here when the button goes
        // dead and no hover event would follow; the next hover enter brings it back.
        if (event->type() == QEvent::EnabledChange) {
            setInk(glyph_, isEnabled() ? Ink::accent : Ink::tertiary);
            applyScheme(glyph_);
            hand_->setWanted(false);
        }
        QAbstractButton::changeEvent(event);
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
            hand_->setWanted(VornPointingHand::wanted(event->type() == QEvent::HoverEnter, isEnabled()));
        return QAbstractButton::event(event);
    }

private:
    VornDocGlyphView* glyph_;
    VornPointingHand* hand_;
};

} // namespace

VornRoutedChatInput::VornRoutedChatInput(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("routedChatInput"));
    Platform::ViewKit::AccessibleControl::install();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    const int pad = int(RoutedM::padding);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(int(RoutedM::spacing));

    chipRow_ = new QWidget(this);
    chipRow_->setObjectName(QStringLiteral("routedChatInput.chips"));
    chipLayout_ = new QHBoxLayout(chipRow_);
    chipLayout_->setContentsMargins(0, 0, 0, 0);
    chipLayout_->setSpacing(int(RoutedM::chipSpacing));
    // The stretch stays the last item because rebuildChips inserts chip i at index i, ahead of it;
    // that keeps the chips packed at the leading edge.
    chipLayout_->addStretch(1);
    column->addWidget(chipRow_);

    auto* composer = new QHBoxLayout;
    composer->setSpacing(int(RoutedM::fieldSpacing));
    well_ = new RoutedWell(this);
    auto* inside = new QHBoxLayout(well_);
    inside->setContentsMargins(int(RoutedM::fieldPaddingHorizontal), int(RoutedM::fieldPaddingVertical), int(RoutedM::fieldPaddingHorizontal),
                               int(RoutedM::fieldPaddingVertical));
    field_ = new QLineEdit(well_);
    field_->setObjectName(QStringLiteral("routedChatInput.field"));
    field_->setAccessibleName(QStringLiteral("Message input"));
    field_->setFrame(false);
    QPalette clear = field_->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(clear);
    setInk(field_, Ink::primary);
    inside->addWidget(field_);
    composer->addWidget(well_, 1, Qt::AlignVCenter);
    send_ = new RoutedSendButton(this);
    composer->addWidget(send_, 0, Qt::AlignVCenter);
    column->addLayout(composer);

    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("routedChatInput.state"));
    state_->setTextFormat(Qt::PlainText);
    state_->setFont(VornDocTypography::monospaced(VornDocTypography::meta()));
    setInk(state_, Ink::tertiary);
    column->addWidget(state_);

    connect(field_, &QLineEdit::textChanged, this, [this] { applyStyle(); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { returnPressed(); });
    connect(send_, &QAbstractButton::clicked, this, [this] { send(); });
    // Must follow the creation of the child widgets: style reads field_, and applyStyle writes to
    // the chip row, the send button and the state line.
    applyStyle();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornRoutedChatInput::setProps(Props props)
{
    // selectedIndex_ is left alone, so a pick can outlive a shorter list: with index 2, two modes
    // show the first chip as chosen, and going back to three modes shows the third again.
    props_ = std::move(props);
    applyStyle();
}

VornRoutedChatInputStyle VornRoutedChatInput::style() const
{
    return VornRoutedChatInputStyle::resolve(props_.action, props_.placeholder, props_.modes, selectedIndex_, field_->text());
}

void VornRoutedChatInput::choose(int index)
{
    selectedIndex_ = index;
    applyStyle();
}

void VornRoutedChatInput::rebuildChips(const QStringList& modes)
{
    // applyStyle comes through here on each edit and chip click. Returning early keeps the chips
    // and their focus, and it keeps a click from deleting the very chip whose clicked signal is
    // still being emitted.
    if (modes == builtModes_ && chips_.size() == modes.size()) return;
    builtModes_ = modes;
    qDeleteAll(chips_);
    chips_.clear();
    for (qsizetype i = 0; i < modes.size(); ++i) {
        auto* chip = new RoutedModeChip(modes[i], chipRow_);
        // i is a position in the cleaned mode list, the same list resolve checks selectedIndex_
        // against.
        connect(chip, &QAbstractButton::clicked, this, [this, i] { choose(int(i)); });
        chipLayout_->insertWidget(int(i), chip);
        chips_ << chip;
    }
}

void VornRoutedChatInput::applyStyle()
{
    const VornRoutedChatInputStyle resolved = style();
    rebuildChips(resolved.modes);
    chipRow_->setVisible(resolved.hasModes());
    for (qsizetype i = 0; i < chips_.size(); ++i) {
        // A click has already toggled the checkable chip by itself, so the checked state is set
        // again here; clicking the chosen chip leaves it chosen.
        chips_[i]->setChecked(resolved.selectedIndex == int(i));
        chips_[i]->update();
    }
    field_->setPlaceholderText(resolved.placeholder);
    send_->setEnabled(resolved.canSend);
    state_->setText(resolved.actionSentence);
}

void VornRoutedChatInput::send()
{
    // The host may replace the document from its callback: read first, call a copy, then empty the field
    // only if this view is still there.
    const QString draft = field_->text();
    const auto onSend = props_.onSend;
    // This is the cleaned mode, so a chip authored as " ask " delivers "ask"; it is empty when
    // there are no modes.
    const std::optional<QString> mode = style().selectedMode;
    QPointer<VornRoutedChatInput> alive(this);
    VornRoutedChatInputStyle::send(draft, mode, onSend);
    // Clearing a draft emits textChanged, so applyStyle runs again and disables the send button.
    if (alive) field_->clear();
}

void VornRoutedChatInput::returnPressed()
{
    // Without a callback there is nobody to take the draft, and send would still empty the field,
    // so Return leaves the text alone.
    if (!props_.onSend) return;
    send();
}

void VornRoutedChatInput::paintEvent(QPaintEvent*)
{
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Shape shape = Shape::rounded(theme.radiusCard);
    shape.fill(painter, QRectF(rect()), routedChrome(VornChromeRole::docCard, this));
    if (theme.borderW > 0) {
        // A pen is centred on its path, so on the widget's edge half of it would be cut off.
        // Insetting by half the width keeps it whole: a border of 2 is drawn along a path 1 in
        // from each edge.
        const qreal half = theme.borderW / 2;
        painter.setPen(QPen(routedChrome(VornChromeRole::separator, this), theme.borderW));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), theme.radiusCard, theme.radiusCard);
    }
}

} // namespace VornDocKit
