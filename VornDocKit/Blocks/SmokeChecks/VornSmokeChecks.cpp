#include "VornDocKit/Blocks/SmokeChecks/VornSmokeChecks.h"

#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace SmokeM = VornSmokeChecksMetrics;

namespace {

QFont smokeMonoFont()
{
    QFont font = VornDocTypography::monospaced(VornDocTypography::meta());
    font.setWeight(QFont::DemiBold);
    return font;
}

// One check: the pill, the path cut in its middle when too long, the status at the trailing edge, all
// on one first baseline. Painted as one widget, so ten thousand checks stay ten thousand light rows, and
// read as one element.
class SmokeRow final : public QWidget {
public:
    SmokeRow(VornSmokeChecksRow row, const VornSmokeChecks* card, QWidget* parent)
        : QWidget(parent), row_(std::move(row)), card_(card), geometry_(measure(row_))
    {
        setObjectName(QStringLiteral("smoke.row.%1").arg(row_.index));
        setAccessibleName(row_.method + QStringLiteral(", ") + row_.path + QStringLiteral(", ") + QString::number(row_.expected));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(geometry_.height)));
        repaintOnSchemeChange(this);
    }

    QSize sizeHint() const override
    {
        const Geometry& g = geometry_;
        return {int(std::ceil(SmokeM::methodWidth + SmokeM::columnSpacing + g.pathWidth + SmokeM::columnSpacing + g.statusWidth)),
                int(std::ceil(g.height))};
    }
    QSize minimumSizeHint() const override { return {int(SmokeM::methodWidth), int(std::ceil(geometry_.height))}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Geometry& g = geometry_;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor tone = card_->methodColor(row_.methodTone);
        QColor wash = tone;
        wash.setAlphaF(float(SmokeM::pillTintAlpha));
        const QRectF pill(0, g.baseline - g.pillAscent - SmokeM::pillPaddingVertical, g.pillWidth, g.pillHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawRoundedRect(pill, SmokeM::pillCornerRadius, SmokeM::pillCornerRadius);
        painter.setFont(smokeMonoFont());
        painter.setPen(tone);
        painter.drawText(QPointF(SmokeM::pillPaddingHorizontal, g.baseline), row_.method);

        const QString status = QString::number(row_.expected);
        const qreal statusX = width() - g.statusWidth;
        painter.setPen(card_->statusColor(row_.statusTone));
        painter.drawText(QPointF(statusX, g.baseline), status);

        const qreal pathX = SmokeM::methodWidth + SmokeM::columnSpacing;
        const qreal room = std::max<qreal>(0, statusX - SmokeM::columnSpacing - pathX);
        const QFont pathFont = VornDocTypography::bodyCode();
        painter.setFont(pathFont);
        painter.setPen(SystemChrome::palette(VornDocEnvironment::of(this).scheme()).color(SystemChrome::primary));
        painter.drawText(QPointF(pathX, g.baseline), QFontMetricsF(pathFont).elidedText(row_.path, Qt::ElideMiddle, room));
    }

private:
    struct Geometry {
        qreal pillWidth, pillHeight, pillAscent, pathWidth, statusWidth, baseline, height;
    };
    // The fonts are fixed, so a row is measured once.
    static Geometry measure(const VornSmokeChecksRow& row)
    {
        const QFontMetricsF mono(smokeMonoFont());
        const QFontMetricsF code(VornDocTypography::bodyCode());
        Geometry g{};
        g.pillWidth = mono.horizontalAdvance(row.method) + 2 * SmokeM::pillPaddingHorizontal;
        g.pillHeight = mono.height() + 2 * SmokeM::pillPaddingVertical;
        g.pillAscent = mono.ascent();
        g.pathWidth = code.horizontalAdvance(row.path);
        g.statusWidth = mono.horizontalAdvance(QString::number(row.expected));
        g.baseline = std::max(SmokeM::pillPaddingVertical + mono.ascent(), code.ascent());
        g.height = std::max(g.baseline - mono.ascent() - SmokeM::pillPaddingVertical + g.pillHeight, g.baseline + code.descent());
        return g;
    }

    VornSmokeChecksRow row_;
    const VornSmokeChecks* card_;
    Geometry geometry_;
};

}  // namespace

VornSmokeChecks::VornSmokeChecks(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("smoke"));
    refresh();
}

VornSmokeChecks::VornSmokeChecks(QWidget* parent) : VornSmokeChecks(Props{}, parent) {}

void VornSmokeChecks::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

QColor VornSmokeChecks::methodColor(VornSmokeMethodTone tone) const
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    switch (tone) {
    case VornSmokeMethodTone::read: return environment.vornTheme.accent;
    case VornSmokeMethodTone::write: return VornDocColorWords::color(VornDocColorWord::orange, environment.scheme());
    case VornSmokeMethodTone::destructive: return VornDocColorWords::color(VornDocColorWord::red, environment.scheme());
    case VornSmokeMethodTone::other: break;
    }
    return SystemChrome::secondaryForeground(environment.scheme());
}

QColor VornSmokeChecks::statusColor(VornSmokeStatusTone tone) const
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    return tone == VornSmokeStatusTone::success ? environment.vornTheme.accent : SystemChrome::secondaryForeground(environment.scheme());
}

void VornSmokeChecks::refresh()
{
    const VornSmokeChecksStyle resolved = style();
    head_ = nullptr;
    rows_.clear();
    setAccessibleLabel(resolved.accessibilityLabel);
    if (resolved.isEmpty) {
        showPlacard(VornSmokeChecksStyle::headSymbol(), VornSmokeChecksStyle::title(), VornSmokeChecksStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(SmokeM::spacing, SmokeM::padding);
    head_ = addHead(VornSmokeChecksStyle::glyph(), VornSmokeChecksStyle::title());
    // The card's label says all the head does.
    head_->setAccessibleHidden(true);
    if (resolved.script)
        head_->addChip(*resolved.script, Ink::accent,
                       {SmokeM::chipPaddingHorizontal, SmokeM::chipPaddingVertical, SmokeM::chipCornerRadius, SmokeM::chipTintAlpha})
            .name = QStringLiteral("smoke.script");
    head_->addText(resolved.countSentence, VornDocTypography::meta(), Ink::secondary);
    if (!resolved.rows.isEmpty()) {
        auto* stack = new QWidget(this);
        stack->setObjectName(QStringLiteral("smoke.rows"));
        auto* column = new QVBoxLayout(stack);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(qRound(SmokeM::rowSpacing));
        for (const VornSmokeChecksRow& row : resolved.rows) {
            auto* line = new SmokeRow(row, this, stack);
            column->addWidget(line);
            rows_ << line;
        }
        add(stack);
    }
    finish();
}

}  // namespace VornDocKit
