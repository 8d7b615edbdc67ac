#include "VornDocKit/Blocks/Subscribe/VornSubscribe.h"

#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPainter>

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

} // namespace

VornSubscribeButton::VornSubscribeButton(QWidget* parent) : VornHandButton(parent)
{
    install();
    setObjectName(QStringLiteral("subscribe.button"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize VornSubscribeButton::sizeHint() const
{
    const QFontMetricsF metrics(subscribeButtonFont());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(VornSubscribeStyle::buttonLabel) + 2 * SubscribeM::buttonPaddingHorizontal)),
            static_cast<int>(std::ceil(metrics.height() + 2 * SubscribeM::buttonPaddingVertical))};
}

double VornSubscribeButton::drawnOpacity() const { return isEnabled() ? 1.0 : SubscribeM::disabledAlpha; }

void VornSubscribeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(drawnOpacity());
    Platform::ViewKit::Shape::rounded(SubscribeM::buttonCornerRadius).fill(painter, QRectF(rect()), VornDocEnvironment::of(this).vornTheme.accent);
    painter.setFont(subscribeButtonFont());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, VornSubscribeStyle::buttonLabel);
}

VornSubscribe::VornSubscribe(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("subscribe"));
    rebuild();
}

void VornSubscribe::setProps(Props props)
{
    typed_ = email();
    props_ = std::move(props);
    rebuild();
}

QString VornSubscribe::email() const { return field_ ? field_->text() : typed_; }

void VornSubscribe::submit()
{
    const std::optional<QString> address = VornSubscribeStyle::submission(email());
    if (!address || !props_.onSubmit) return;
    props_.onSubmit(*address);
}

void VornSubscribe::rebuild()
{
    const VornSubscribeStyle resolved = style();
    pitch_ = nullptr;
    field_ = nullptr;
    button_ = nullptr;
    caption_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornSubscribeStyle::headSymbol, VornSubscribeStyle::title, VornSubscribeStyle::emptyDetail);
        finish();
        return;
    }
    showFrame(SubscribeM::spacing, SubscribeM::padding);
    setAccessibleLabel(VornSubscribeStyle::title);
    if (resolved.pitch) {
        pitch_ = new VornDocProseText(VornDocProseText::reflowedInline(*resolved.pitch), {VornDocTypography::body(), VornDocProseText::Ink::primary});
        pitch_->setObjectName(QStringLiteral("subscribe.pitch"));
        add(pitch_);
    }
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("subscribe.row"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(qRound(SubscribeM::fieldSpacing));
    field_ = new QLineEdit(row);
    field_->setObjectName(QStringLiteral("subscribe.field"));
    field_->setFont(VornDocTypography::body());
    field_->setPlaceholderText(resolved.placeholder);
    // An address is no word to correct or complete.
    field_->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhEmailCharactersOnly);
    field_->setAccessibleName(resolved.placeholder);
    field_->setText(typed_);
    layout->addWidget(field_, 1, Qt::AlignVCenter);
    button_ = new VornSubscribeButton(row);
    button_->setAccessibleDescription(resolved.accessibilityLabel);
    button_->setEnabled(VornSubscribeStyle::canSubmit(typed_));
    layout->addWidget(button_, 0, Qt::AlignVCenter);
    connect(field_, &QLineEdit::textChanged, button_, [this](const QString& text) {
        typed_ = text;
        button_->setEnabled(VornSubscribeStyle::canSubmit(text));
        button_->update();
    });
    connect(field_, &QLineEdit::returnPressed, this, &VornSubscribe::submit);
    connect(button_, &QAbstractButton::clicked, this, &VornSubscribe::submit);
    add(row);
    QFont captionFont = resolved.action ? VornDocTypography::monospaced(VornDocTypography::meta()) : VornDocTypography::meta();
    auto* caption = new VornDocLineLimitedText(resolved.actionCaption, captionFont, 1, Ink::secondary, Qt::ElideMiddle);
    caption->setObjectName(QStringLiteral("subscribe.caption"));
    caption_ = caption;
    add(caption);
    finish();
}

} // namespace VornDocKit
