/*
 * Draws the countdown as a card or, when the style is empty, as a placard. The constructor builds
 * the card's widgets once; refresh() then resolves the style and only refills, shows or hides
 * them, so a change of props does not rebuild the card. The frame belongs to the outer widget:
 * paintEvent() draws it around the card's geometry, and the children paint on top.
 */
#include "VornDocKit/Blocks/Countdown/VornCountdown.h"

#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocSelectableLine.h"
#include "VornDocKit/Renderer/VornDocClock.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace CountdownM = VornCountdownMetrics;
using Platform::ViewKit::Shape;

VornCountdown::VornCountdown(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("countdown"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The group is read as one element, under the label that refresh() sets on it.
    card_ = new VornDocAccessibleGroup(VornDocAccessibleGroup::Reading::combined, this);
    card_->setObjectName(QStringLiteral("countdown.card"));
    auto* row = new QHBoxLayout(card_);
    // Qt layouts take whole numbers, so any fraction in these metrics is dropped.
    const int padding = static_cast<int>(CountdownM::padding);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(static_cast<int>(CountdownM::headSpacing));
    auto* glyph = new VornDocGlyphView(VornCountdownStyle::glyph(), CountdownM::glyphSize, QFont::Medium, card_);
    glyph->setObjectName(QStringLiteral("countdown.glyph"));
    setInk(glyph, Ink::accent);
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(static_cast<int>(CountdownM::spacing));
    QFont labelFont = VornDocTypography::body();
    labelFont.setWeight(QFont::DemiBold);
    label_ = new QLabel(card_);
    label_->setObjectName(QStringLiteral("countdown.label"));
    // QLabel guesses the format by default; plain text keeps tags in an authored label as typed
    // characters.
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setFont(labelFont);
    setInk(label_, Ink::primary);
    column->addWidget(label_);
    // The date and the sentence share a widget so that refresh() can hide the line as a whole, and
    // the column then leaves no gap for it.
    dateLine_ = new QWidget(card_);
    auto* dateRow = new QHBoxLayout(dateLine_);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(8);
    // The one thing on the card a reader can select; a long date is cut at its end.
    dateText_ = new VornDocSelectableLine(QString(), VornDocTypography::bodyCode(), dateLine_);
    dateText_->setObjectName(QStringLiteral("countdown.date"));
    dateText_->setElideMode(Qt::ElideRight);
    // As wide as the date, narrower (and cut) only when the line has no more room.
    dateText_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setInk(dateText_, Ink::accent);
    sentence_ = new QLabel(dateLine_);
    sentence_->setObjectName(QStringLiteral("countdown.sentence"));
    sentence_->setTextFormat(Qt::PlainText);
    sentence_->setFont(VornDocTypography::meta());
    setInk(sentence_, Ink::secondary);
    // The two texts use different fonts, so they are lined up by baseline.
    dateRow->addWidget(dateText_, 0, Qt::AlignBaseline);
    dateRow->addWidget(sentence_, 0, Qt::AlignBaseline);
    // Takes the spare width, which keeps the sentence right after the date.
    dateRow->addStretch(1);
    column->addWidget(dateLine_);
    row->addLayout(column, 1);
    outer->addWidget(card_);
    // Has to follow the building of the widgets, since refresh() writes to the card, the labels
    // and the date line without testing for null.
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornCountdown::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

VornCountdownStyle VornCountdown::style() const
{
    // The instant comes from the props, but the zone is asked of the clock at each call, so a
    // changed zone reaches the drawn card only at the next refresh().
    return VornCountdownStyle::resolve(props_.date, props_.label, props_.now, VornDocClock::current()->timeZone());
}

void VornCountdown::refresh()
{
    const VornCountdownStyle resolved = style();
    // Built on first need and then kept: props that go from empty to filled and back to empty
    // reuse the same placard.
    if (resolved.isEmpty && !placard_) {
        placard_ = new VornDocChromeEmptyState(VornCountdownStyle::headSymbol(), VornCountdownStyle::title(),
                                               VornCountdownStyle::emptyDetail(), this);
        placard_->setObjectName(QStringLiteral("countdown.placard"));
        layout()->addWidget(placard_);
    }
    if (placard_) placard_->setVisible(resolved.isEmpty);
    card_->setVisible(!resolved.isEmpty);
    card_->setAccessibleLabel(resolved.accessibilityLabel);
    // An absent value clears the text as well as hiding the label, so no earlier text stays behind
    // in it.
    label_->setText(resolved.label.value_or(QString()));
    label_->setVisible(resolved.label.has_value());
    dateText_->setFullText(resolved.dateText.value_or(QString()));
    dateText_->setVisible(resolved.dateText.has_value());
    sentence_->setText(resolved.sentence.value_or(QString()));
    sentence_->setVisible(resolved.sentence.has_value());
    // Either part keeps the line: a date with no sentence still shows it.
    dateLine_->setVisible(resolved.dateText || resolved.sentence);
    // The frame is painted here and not by the card, so this widget needs its own repaint.
    update();
}

void VornCountdown::paintEvent(QPaintEvent*)
{
    // While the placard is up the card is hidden, and no frame is drawn from here.
    if (!card_->isVisible()) return;
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card is a direct child, so its geometry is already in this painter's coordinates.
    paintChromeCard(painter, QRectF(card_->geometry()), environment);
}

} // namespace VornDocKit
