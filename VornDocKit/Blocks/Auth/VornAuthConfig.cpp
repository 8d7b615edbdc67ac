#include "VornDocKit/Blocks/Auth/VornAuthConfig.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace AuthM = VornAuthConfigMetrics;

namespace {

QFont pillFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

// A key column of the keyed rows: the key cut to its width, then the value.
QHBoxLayout* keyedRow(const QString& key, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(qRound(AuthM::columnSpacing));
    auto* label = new QLabel(key, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setFixedWidth(qRound(AuthM::keyWidth));
    setInk(label, Ink::secondary);
    row->addWidget(label, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

VornAuthRolePill::VornAuthRolePill(VornAuthRole role, QWidget* parent) : QWidget(parent), role_(std::move(role))
{
    setObjectName(role_.name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

QColor VornAuthRolePill::inkColor() const
{
    return VornDocKit::inkColor(role_.isDefault ? Ink::accent : Ink::primary, VornDocEnvironment::of(this));
}

QColor VornAuthRolePill::fillColor() const
{
    QColor fill = inkColor();
    fill.setAlphaF(float(fill.alphaF() * (role_.isDefault ? AuthM::defaultTintAlpha : AuthM::pillFillAlpha)));
    return fill;
}

QSize VornAuthRolePill::sizeHint() const
{
    const QFontMetricsF metrics(pillFont());
    const double marker = role_.isDefault ? AuthM::markerSize + AuthM::markerSpacing : 0;
    return {int(std::ceil(metrics.horizontalAdvance(role_.name) + marker + 2 * AuthM::pillPaddingHorizontal)),
            int(std::ceil(metrics.height() + 2 * AuthM::pillPaddingVertical))};
}

void VornAuthRolePill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Platform::ViewKit::Shape::rounded(AuthM::pillCornerRadius).fill(painter, QRectF(rect()), fillColor());
    const QColor ink = inkColor();
    QRectF text = QRectF(rect()).adjusted(AuthM::pillPaddingHorizontal, AuthM::pillPaddingVertical, -AuthM::pillPaddingHorizontal,
                                          -AuthM::pillPaddingVertical);
    if (role_.isDefault) {
        const QRectF marker(text.left(), text.center().y() - AuthM::markerSize / 2, AuthM::markerSize, AuthM::markerSize);
        drawGlyph(painter, marker, ResolvedGlyph::systemSymbol(QStringLiteral("checkmark")), ink);
        text.setLeft(marker.right() + AuthM::markerSpacing);
    }
    painter.setFont(pillFont());
    painter.setPen(ink);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, role_.name);
}

VornAuthConfig::VornAuthConfig(Props props, QWidget* parent) : VornDocCard(Reading::wholeCard, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("auth"));
    refresh();
}

VornAuthConfig::VornAuthConfig(QWidget* parent) : VornAuthConfig(Props{}, parent) {}

void VornAuthConfig::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornAuthConfig::refresh()
{
    const VornAuthConfigStyle resolved = style();
    head_ = nullptr;
    pills_.clear();
    session_ = empty_ = nullptr;
    showFrame(AuthM::spacing, AuthM::padding);
    VornDocCardHeadLook look;
    look.titleFont = VornDocTypography::body();
    look.titleFont.setWeight(QFont::DemiBold);
    look.glyphWeight = QFont::Normal;
    head_ = addHead(ResolvedGlyph::systemSymbol(VornAuthConfigStyle::headSymbol()), VornAuthConfigStyle::title(), look);
    VornDocChip::Look chipLook = cardChipLook({AuthM::chipPaddingHorizontal, AuthM::chipPaddingVertical, AuthM::chipCornerRadius,
                                               AuthM::chipTintAlpha},
                                              Ink::accent);
    chipLook.font = VornDocTypography::meta();
    chipLook.font.setWeight(QFont::Medium);
    head_->addChip(resolved.providerLabel, std::move(chipLook)).name = QStringLiteral("auth.provider");
    if (resolved.isEmpty) {
        empty_ = new QLabel(VornAuthConfigStyle::emptySentence());
        empty_->setFont(VornDocTypography::meta());
        setInk(empty_, Ink::tertiary);
        add(empty_);
    } else {
        if (resolved.session) {
            auto* line = new QWidget;
            QHBoxLayout* row = keyedRow(VornAuthConfigStyle::sessionKey(), line);
            line->setLayout(row);
            row->setContentsMargins(0, 0, 0, 0);
            session_ = new QLabel(*resolved.session, line);
            session_->setTextFormat(Qt::PlainText);
            session_->setFont(VornDocTypography::monospaced(VornDocTypography::meta()));
            setInk(session_, Ink::primary);
            row->addWidget(session_, 0, Qt::AlignVCenter);
            row->addStretch(1);
            add(line);
        }
        if (!resolved.roles.isEmpty()) {
            auto* line = new QWidget;
            QHBoxLayout* row = keyedRow(VornAuthConfigStyle::rolesKey(), line);
            line->setLayout(row);
            row->setContentsMargins(0, 0, 0, 0);
            auto* pills = new QHBoxLayout;
            pills->setSpacing(qRound(AuthM::pillSpacing));
            for (const VornAuthRole& role : resolved.roles) {
                auto* pill = new VornAuthRolePill(role, line);
                pills_.append(pill);
                pills->addWidget(pill, 0, Qt::AlignVCenter);
            }
            row->addLayout(pills);
            row->addStretch(1);
            add(line);
        }
    }
    setAccessibleLabel(resolved.accessibilityLabel);
    finish();
}

} // namespace VornDocKit
