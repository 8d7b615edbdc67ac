/*
 * Derives what the card shows from its props and the typed text, lays it out, paints it and
 * answers presses. rebuild() resolves the props into a cached style, pitch and caption and chooses
 * between the field and the placard. layOut() turns those caches into items tagged with a Part,
 * and paintItem(), pressItem() and the rect getters find them again by that tag. Typing goes
 * through typed(), which asks for a new layout only when the button's state flips. The caches
 * therefore have to be current before contentsChanged() is called.
 */
#include "VornDocKit/Blocks/Subscribe/VornSubscribe.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocPaintedLinks.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace SubscribeM = VornSubscribeMetrics;

namespace {

QFont subscribeButtonFont()
{
    QFont font = VornDocTypography::body();
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont subscribeCaptionFont(const VornSubscribeStyle& style)
{
    // A destination is set monospaced, the "no action" words in the plain meta face. rebuild()
    // shapes the caption with this font and layOut() measures with it, so both must pass the same
    // style.
    return style.action ? VornDocTypography::monospaced(VornDocTypography::meta()) : VornDocTypography::meta();
}

// Beside the items: the caption cut in the middle at the layout's width, when the whole one is too long.
class VornSubscribeLayout final : public VornDocPaintedLayout {
public:
    std::optional<QString> cutCaption;
};

// The cast holds because layOut() creates a VornSubscribeLayout on both of its paths, the
// placard's included.
const VornSubscribeLayout& subscribeLayout(const VornDocPaintedLayout& layout) { return static_cast<const VornSubscribeLayout&>(layout); }

} // namespace

VornSubscribe::VornSubscribe(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("subscribe"));
    // Made once with the card, so it keeps its place in the window's Tab chain and what was typed.
    buttonLabel_ = VornDocTextLine(VornSubscribeStyle::buttonLabel, subscribeButtonFont(), true);
    // Owned by the card through Qt's parent link; rebuild() only hides or shows it.
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("subscribe.field"));
    field_->setFont(VornDocTypography::body());
    // An address is no word to correct or complete.
    field_->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhEmailCharactersOnly);
    // textChanged also fires for setText(), so typed_ follows changes made by code as well as by
    // the keyboard.
    connect(field_, &QLineEdit::textChanged, this, &VornSubscribe::typed);
    connect(field_, &QLineEdit::returnPressed, this, &VornSubscribe::submit);
    followScheme(this);
    repaintOnSchemeChange(this);
    // Has to come after the field is made, since rebuild() hides, shows and labels it through
    // field_.
    rebuild();
}

void VornSubscribe::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

QString VornSubscribe::email() const { return typed_; }

void VornSubscribe::submit()
{
    const std::optional<QString> address = VornSubscribeStyle::submission(email());
    if (!address || !props_.onSubmit) return;
    // From a copy: a host may answer a submission with new contents, which replace the callback running.
    const auto onSubmit = props_.onSubmit;
    onSubmit(*address);
}

void VornSubscribe::typed(const QString& text)
{
    typed_ = text;
    // The button becomes pressable (a Tab stop) or stops being one only when that changes.
    if (const bool can = VornSubscribeStyle::canSubmit(text); can != submittable_) {
        // Set before contentsChanged(), because the new layout copies it into the button's
        // pressable flag. Going from an empty field to "a" flips it; going on to "ab" does not and
        // costs no layout.
        submittable_ = can;
        contentsChanged();
    }
}

void VornSubscribe::rebuild()
{
    // Resolved first: the pitch, the caption and the choice of placard below all read it.
    resolved_ = style();
    // -1 marks the width as unmeasured, so preferredWidth() measures the new contents when next
    // asked.
    preferredWidth_ = -1;
    pitch_ = resolved_.pitch ? VornDocProseText::reflowedInline(*resolved_.pitch) : VornDocAttributedText{};
    submittable_ = VornSubscribeStyle::canSubmit(typed_);
    caption_ = VornDocTextLine(resolved_.actionCaption, subscribeCaptionFont(resolved_), true);
    // Null on the first run, which delete accepts. The pointer is cleared at once because a
    // non-null placard_ is how the other methods know that the placard stands in for the card.
    delete placard_;
    placard_ = nullptr;
    if (resolved_.isEmpty) {
        // isEmpty looks at the props alone, so typed text stays in the hidden field and is there
        // again when later props bring the card back.
        field_->hide();
        placard_ = new VornDocChromeEmptyState(VornSubscribeStyle::headSymbol, VornSubscribeStyle::title, VornSubscribeStyle::emptyDetail, this);
        placard_->setObjectName(QStringLiteral("subscribe.placard"));
        placard_->setGeometry(rect());
        // Qt leaves a child hidden when it is added to a parent already on screen; before that,
        // the child appears along with the card.
        if (isVisible()) placard_->show();
    } else {
        field_->setPlaceholderText(resolved_.placeholder);
        field_->setAccessibleName(resolved_.placeholder);
        field_->setVisible(true);
    }
    applyScheme(this);
    contentsChanged();
}

std::unique_ptr<VornDocPaintedLayout> VornSubscribe::layOut(int width) const
{
    auto laid = std::make_unique<VornSubscribeLayout>();
    if (placard_) {
        // With the placard the layout carries a height and no items, so there is no button, link
        // or caption to paint or press.
        laid->height = placard_->hasHeightForWidth() ? placard_->heightForWidth(width) : placard_->sizeHint().height();
        return laid;
    }
    // The column of the card: pitch, field row and caption, spaced and padded.
    const int padding = qRound(SubscribeM::padding);
    const int spacing = qRound(SubscribeM::spacing);
    // Kept at 1 or more for cards narrower than their padding: a width of 20 gives 20 - 32 = -12,
    // raised to 1.
    const int inner = std::max(1, width - 2 * padding);
    int y = padding;
    if (resolved_.pitch) {
        // The value returned is taken as the prose's height and moves y down to where the field
        // row starts.
        y += static_cast<int>(addPaintedProse(*laid, pitch_, VornDocTypography::body(), Qt::AlignLeft, palette().color(QPalette::Link),
                                              QPointF(padding, y), inner, static_cast<int>(Part::pitch), static_cast<int>(Part::link),
                                              QAccessible::Client));
        y += spacing;
    }
    // The row: the field takes what the button leaves, both centred on the row's height.
    const QSize button = buttonSize();
    const int fieldHeight = field_->sizeHint().height();
    // The taller of the two sets the row: a field 22 high beside a button 30 high gives 30, and
    // the field starts (30 - 22) / 2 = 4 lower.
    const int row = std::max(fieldHeight, button.height());
    VornDocPaintedItem& field = laid->items.emplace_back();
    field.part = static_cast<int>(Part::field);
    // At width 440 the inner width is 408; a button 90 wide leaves the field 408 - 8 - 90 = 310.
    // The field ends at 326 and the button starts at 16 + 318 = 334, which is the gap of 8. The
    // floors at 0 keep a narrow card from giving a negative width or offset.
    field.rect = QRect(padding, y + (row - fieldHeight) / 2, std::max(0, inner - qRound(SubscribeM::fieldSpacing) - button.width()), fieldHeight);
    field.widget = field_;
    VornDocPaintedItem& press = laid->items.emplace_back();
    press.part = static_cast<int>(Part::button);
    press.rect = QRect(QPoint(padding + std::max(0, inner - button.width()), y + (row - button.height()) / 2), button);
    press.radius = SubscribeM::buttonCornerRadius;
    press.role = QAccessible::Button;
    press.name = VornSubscribeStyle::buttonLabel;
    press.description = resolved_.accessibilityLabel;
    press.pressable = submittable_;
    y += row + spacing;
    // The caption is drawn only: the button's description already says where the form would post.
    const QFont captionFont = subscribeCaptionFont(resolved_);
    const QFontMetricsF captionMetrics(captionFont);
    VornDocPaintedItem& caption = laid->items.emplace_back();
    caption.part = static_cast<int>(Part::caption);
    caption.rect = QRect(padding, y, inner, static_cast<int>(std::ceil(captionMetrics.lineSpacing())));
    // caption_ was shaped in this same font, so its advance can be compared with the inner width
    // directly. cutCaption stays absent when the whole caption fits, and the painter then draws
    // caption_ itself.
    if (caption_.advance() > inner)
        laid->cutCaption = VornDocLineLimitedText::linesOf(resolved_.actionCaption, captionFont, 1, Qt::ElideMiddle, inner).value(0);
    y += caption.rect.toRect().height();
    // y now stands at the caption's bottom. Without a pitch, a row of 30 and a caption of 15 give
    // 16 + 30 + 10 + 15 + 16 = 87.
    laid->height = y + padding;
    return laid;
}

int VornSubscribe::preferredWidth() const
{
    if (placard_) return placard_->sizeHint().width();
    // The widest of the pitch on its lines (up to a reading width), the field row and the caption on one
    // line: measured once per contents.
    if (preferredWidth_ >= 0) return preferredWidth_;
    double widest = 0;
    const QFontMetricsF body(VornDocTypography::body());
    // Line separators and newlines both end a line, and the cap applies per line: one 900 wide
    // counts as 640. The field row and the caption below are not capped and can still ask for
    // more.
    for (const QString& line : QString(pitch_.text).replace(QChar::LineSeparator, QLatin1Char('\n')).split(QLatin1Char('\n')))
        widest = std::max(widest, std::min(640.0, body.horizontalAdvance(line)));
    widest = std::max(widest, static_cast<double>(field_->sizeHint().width() + qRound(SubscribeM::fieldSpacing) + buttonSize().width()));
    widest = std::max(widest, caption_.advance());
    preferredWidth_ = static_cast<int>(std::ceil(widest)) + 2 * qRound(SubscribeM::padding);
    return preferredWidth_;
}

QSize VornSubscribe::buttonSize() const
{
    // Rounded up so that a fraction never cuts the label: an advance of 62.3 with 28 of padding is
    // 90.3 and becomes 91.
    return {static_cast<int>(std::ceil(buttonLabel_.advance() + 2 * SubscribeM::buttonPaddingHorizontal)),
            static_cast<int>(std::ceil(QFontMetricsF(buttonLabel_.font()).height() + 2 * SubscribeM::buttonPaddingVertical))};
}

QString VornSubscribe::pitchText() const { return placard_ ? QString() : pitch_.text; }

QLineEdit* VornSubscribe::field() const { return placard_ ? nullptr : field_; }

QRect VornSubscribe::buttonRect() const
{
    const QList<QRectF> rects = rectsOfPart(static_cast<int>(Part::button));
    return rects.isEmpty() ? QRect() : rects.first().toRect();
}

double VornSubscribe::buttonOpacity() const { return submittable_ ? 1.0 : SubscribeM::disabledAlpha; }

QString VornSubscribe::captionText() const
{
    if (placard_) return {};
    // The cut belongs to one layout, so these words can change with the card's width while
    // caption_ keeps the whole text.
    return subscribeLayout(laidOut()).cutCaption.value_or(caption_.text());
}

QRect VornSubscribe::captionRect() const
{
    const QList<QRectF> rects = rectsOfPart(static_cast<int>(Part::caption));
    return rects.isEmpty() ? QRect() : rects.first().toRect();
}

QAccessible::State VornSubscribe::accessibleItemState(qsizetype item) const
{
    QAccessible::State state = VornDocPaintedView::accessibleItemState(item);
    // The button reads disabled while it cannot submit, as a disabled button does.
    if (accessibleItemRole(item) == QAccessible::Button && !submittable_) state.disabled = true;
    return state;
}

void VornSubscribe::pressItem(const VornDocPaintedLayout& layout, qsizetype index)
{
    // submit() tests the typed text itself, so pressing with a blank field does nothing. Other
    // parts, such as the pitch's links, go on to the base class.
    if (static_cast<Part>(layout.items[static_cast<std::size_t>(index)].part) == Part::button) return submit();
    VornDocPaintedView::pressItem(layout, index);
}

void VornSubscribe::placeWidgets(const VornDocPaintedLayout&)
{
    // Keeps the placard over the whole card; rebuild() gives it the same geometry when it is made.
    if (placard_) placard_->setGeometry(rect());
}

void VornSubscribe::paintGround(QPainter& painter, const VornDocPaintedLayout&, const QRect&) const
{
    if (!placard_) VornDocCard::paintFrame(painter, QRectF(rect()), this);
}

void VornSubscribe::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[static_cast<std::size_t>(index)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    switch (static_cast<Part>(item.part)) {
    case Part::pitch:
        painter.setPen(VornDocProseText::inkColor(VornDocProseText::Ink::primary, environment));
        item.text->draw(&painter, item.rect.topLeft());
        return;
    case Part::button:
        // Plainly drawn: white words on the accent, faint while it cannot submit.
        painter.save();
        // Covers both the fill and the label. The save and restore around it keep the opacity and
        // the white pen from reaching items painted later.
        painter.setOpacity(buttonOpacity());
        Platform::ViewKit::Shape::rounded(SubscribeM::buttonCornerRadius).fill(painter, item.rect, environment.vornTheme.accent);
        painter.setPen(Qt::white);
        buttonLabel_.draw(painter, item.rect, Qt::AlignCenter);
        painter.restore();
        return;
    case Part::caption: {
        painter.setPen(inkColor(Ink::secondary, environment));
        if (const std::optional<QString>& cut = subscribeLayout(layout).cutCaption) {
            painter.setFont(caption_.font());
            // drawText() at a point takes the baseline, so the ascent is added to the box's top to
            // put the words where the uncut caption would stand.
            painter.drawText(QPointF(item.rect.left(), item.rect.top() + QFontMetricsF(caption_.font()).ascent()), *cut);
        } else {
            caption_.draw(painter, item.rect, Qt::AlignLeft | Qt::AlignTop);
        }
        return;
    }
    case Part::link:
    // The field is a real widget and paints itself.
    case Part::field: return;
    }
}

} // namespace VornDocKit
