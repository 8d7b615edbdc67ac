/*
 * Builds the composer from a painted well, a line field inside it and a painted send button beside
 * it, and keeps them in step with the props and the draft. style() resolves the props and the
 * field's text into a VornChatInputStyle, and applyStyle() pushes that into the widgets at
 * construction, on setProps and on each text change. Return and a click both lead to send(), but
 * Return first asks the resolved style for permission. The draft has no store besides the field
 * itself.
 */
#include "VornDocKit/Blocks/ChatInput/VornChatInput.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace VornDocKit {

namespace ChatM = VornChatInputMetrics;
using Platform::ViewKit::Shape;

namespace {

// The field's ground: the themed well, or the Mac capsule outlined in the focus colour while focused.
class ChatWell final : public QWidget {
public:
    explicit ChatWell(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("chatInput.well")); }
    // Assigning this does not repaint; applyStyle calls update() after setting it.
    VornChatInputArm arm = VornChatInputArm::standard;
    // Null until the constructor has made the field, which needs this widget as its parent first;
    // paintEvent tests for that.
    QLineEdit* field = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Set before either arm paints, so fill and outline dim together when the well is
        // disabled.
        if (!isEnabled()) painter.setOpacity(0.5);
        if (arm == VornChatInputArm::macComposer) {
            Shape::capsule().fill(painter, rect(), VornTheme::MacChrome::surfaceSolid.resolve(this));
            const bool focused = field && field->hasFocus();
            Shape::capsule().strokeInside(painter, rect(),
                                          (focused ? VornTheme::MacChrome::accent : VornTheme::MacChrome::border).resolve(this),
                                          ChatM::composerFieldBorderWidth);
            return;
        }
        const double radius = VornDocEnvironment::of(this).vornTheme.radiusBtn;
        // A theme radius at or above the threshold switches to a true capsule, whose ends follow
        // the well's height instead of a fixed radius.
        const Shape shape = radius >= ChatM::capsuleFromRadius ? Shape::capsule() : Shape::rounded(radius);
        shape.fill(painter, rect(), VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this));
    }
};

// The send button: the accent arrow of the document well, or the Mac composer's paper plane on an
// accent disc. The pointing hand shows only while it can send.
class ChatSendButton final : public QAbstractButton {
public:
    explicit ChatSendButton(QWidget* parent) : QAbstractButton(parent), hand_(new VornPointingHand(this))
    {
        setObjectName(QStringLiteral("chatInput.send"));
        setAccessibleName(VornChatInputStyle::sendLabel());
        setAccessibleDescription(VornChatInputStyle::sendHint());
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
    }
    void setArm(VornChatInputArm arm)
    {
        arm_ = arm;
        // Widget sizes are whole numbers, so the glyph size is rounded up to keep the arrow from
        // being drawn smaller than its metric.
        const int side = int(arm == VornChatInputArm::macComposer ? ChatM::composerSendSize : std::ceil(ChatM::sendGlyphSize));
        setFixedSize(side, side);
        update();
    }
    // Refreshes the hand at once, because a draft can become sendable while the pointer already
    // rests on the button and no new hover event would follow.
    void setInteractive(bool interactive)
    {
        interactive_ = interactive;
        refreshHand();
    }
    bool handPushed() const { return hand_->pushed(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) painter.setOpacity(0.4);
        if (arm_ == VornChatInputArm::macComposer) {
            Shape::circle().fill(painter, rect(), VornTheme::MacChrome::accent.resolve(this));
            const qreal glyph = ChatM::composerSendGlyphSize;
            Platform::ViewKit::Symbols::draw(painter, QRectF((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph),
                                             QStringLiteral("paperplane.fill"), Qt::white);
            return;
        }
        Platform::ViewKit::Symbols::draw(painter, QRectF(rect()), QStringLiteral("arrow.up.circle.fill"),
                                         VornDocEnvironment::of(this).vornTheme.accent);
    }
    bool event(QEvent* event) override
    {
        // Hover events arrive because the constructor sets WA_Hover. They are noted here and still
        // handed to the base class for its own handling.
        if (event->type() == QEvent::HoverEnter) hovering_ = true;
        if (event->type() == QEvent::HoverLeave) hovering_ = false;
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) refreshHand();
        return QAbstractButton::event(event);
    }

private:
    void refreshHand() { hand_->setWanted(VornPointingHand::wanted(hovering_, interactive_)); }

    VornChatInputArm arm_ = VornChatInputArm::standard;
    VornPointingHand* hand_;
    bool hovering_ = false;
    bool interactive_ = false;
};

// Repaints the well when the field gains or loses focus.
class FocusRepaint final : public QObject {
public:
    // The field owns this filter and the well owns the field, so the plain pointer is not left
    // behind by a deleted well.
    FocusRepaint(QWidget* well, QObject* parent) : QObject(parent), well_(well) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) well_->update();
        // The base filter returns false, so the focus event still reaches the field.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* well_;
};

} // namespace

VornChatInput::VornChatInput(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)), row_(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("chatInput"));
    setAccessibleName(VornChatInputStyle::accessibilityLabel());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* well = new ChatWell(this);
    well_ = well;
    auto* inside = new QHBoxLayout(well_);
    field_ = new QLineEdit(well_);
    field_->setObjectName(QStringLiteral("chatInput.field"));
    field_->setFrame(false);
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The well draws the ground; the field only its text.
    QPalette clear = field_->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(clear);
    field_->setTextMargins(0, 0, 0, 0);
    setInk(field_, Ink::primary);
    well->field = field_;
    field_->installEventFilter(new FocusRepaint(well_, field_));
    inside->addWidget(field_);
    row_->addWidget(well_, 1, Qt::AlignVCenter);
    send_ = new ChatSendButton(this);
    row_->addWidget(send_, 0, Qt::AlignVCenter);

    // textChanged also fires for changes made in code, unlike textEdited, so the clear() in send()
    // updates the button too.
    connect(field_, &QLineEdit::textChanged, this, [this] { applyStyle(); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { returnPressed(); });
    connect(send_, &QAbstractButton::clicked, this, [this] { send(); });
    // Must come after both the field and the button exist, since it reads the one and sets the
    // other.
    applyStyle();
    followScheme(this);
    repaintOnSchemeChange(this);
}

VornChatInput::VornChatInput() : VornChatInput(Props{}) {}

void VornChatInput::setProps(Props props)
{
    props_ = std::move(props);
    applyStyle();
}

VornChatInputStyle VornChatInput::style() const
{
    // Resolved afresh on each call from the live text, with nothing cached. Being bound means no
    // more than that onSubmit holds a function.
    return VornChatInputStyle::resolve(props_.placeholder, props_.action, field_->text(), props_.arm, props_.isEnabled,
                                       bool(props_.onSubmit));
}

QString VornChatInput::draft() const { return field_->text(); }

void VornChatInput::applyStyle()
{
    const VornChatInputStyle resolved = style();
    // An empty builtArm_ differs from every arm, so the first pass always lays out. Later passes,
    // one per keystroke, skip margins, fonts and the button's size unless the arm has changed.
    if (builtArm_ != resolved.arm) {
        builtArm_ = resolved.arm;
        // The constructor gave the well this layout type; the casts of well_ and send_ below rest
        // on it in the same way.
        auto* inside = static_cast<QHBoxLayout*>(well_->layout());
        if (resolved.arm == VornChatInputArm::macComposer) {
            const int pad = int(ChatM::composerPadding);
            row_->setContentsMargins(pad, pad, pad, pad);
            row_->setSpacing(int(ChatM::composerGap));
            inside->setContentsMargins(int(ChatM::composerFieldPaddingHorizontal), int(ChatM::composerFieldPaddingVertical),
                                       int(ChatM::composerFieldPaddingHorizontal), int(ChatM::composerFieldPaddingVertical));
            field_->setFont(VornDocFonts::systemFont(resolved.fieldTextSize.value_or(ChatM::composerFieldTextSize)));
        } else {
            row_->setContentsMargins(0, 0, 0, 0);
            row_->setSpacing(int(ChatM::spacing));
            inside->setContentsMargins(int(ChatM::fieldPaddingHorizontal), int(ChatM::fieldPaddingVertical),
                                       int(ChatM::fieldPaddingHorizontal), int(ChatM::fieldPaddingVertical));
            field_->setFont(VornDocFonts::systemFont(13));
        }
        static_cast<ChatWell*>(well_)->arm = resolved.arm;
        static_cast<ChatSendButton*>(send_)->setArm(resolved.arm);
        well_->update();
    }
    field_->setPlaceholderText(resolved.placeholder);
    // Qt passes a disabled state down to child widgets, so this also stops typing in the field.
    // The send button is a sibling of the well and needs its own call.
    well_->setEnabled(resolved.isEnabled);
    send_->setEnabled(resolved.canSend);
    static_cast<ChatSendButton*>(send_)->setInteractive(resolved.canSend);
}

void VornChatInput::send()
{
    // The host may replace the document from its callback: the draft is read first, and the callback
    // is a copy that outlives this view's props.
    const QString draft = field_->text();
    const Submit submit = props_.onSubmit;
    // The callback may delete this view. The pointer then turns null and clear() is skipped, where
    // field_ would be a member of a destroyed object.
    QPointer<VornChatInput> alive(this);
    VornChatInputStyle::submit(draft, submit);
    if (alive) field_->clear();
}

void VornChatInput::returnPressed()
{
    // Return comes from the field, so a disabled send button does not hold it back; this test
    // does.
    if (!style().submitsOnReturn) return;
    send();
}

} // namespace VornDocKit
