#include "VornDocKit/Primitives/VornDocSchemaGrid.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

const QHash<QString, QString>& VornModelConstraint::keyLabels()
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("primary"), QStringLiteral("Primary key")},
        {QStringLiteral("required"), QStringLiteral("Required")},
        {QStringLiteral("unique"), QStringLiteral("Unique")},
    };
    return labels;
}

std::optional<VornModelConstraint> VornModelConstraint::resolve(const std::optional<QString>& raw)
{
    if (!raw) return std::nullopt;
    const QString word = raw->trimmed();
    if (word.isEmpty()) return std::nullopt;
    const auto key = keyLabels().constFind(word.toLower());
    if (key != keyLabels().cend()) return VornModelConstraint{word, *key, true};
    return VornModelConstraint{word, word, false};
}

QList<VornModelRow> VornModelRow::rows(const QList<VornModelField>& fields, const QString& defaultType)
{
    QList<VornModelRow> rows;
    for (const auto& field : fields) {
        const QString name = field.name.trimmed();
        if (name.isEmpty()) continue;
        const QString type = field.type.trimmed();
        VornModelRow row{int(rows.size()), name, type.isEmpty() ? defaultType : type, {}};
        for (const auto& word : field.constraints)
            if (auto constraint = VornModelConstraint::resolve(word)) row.constraints.append(std::move(*constraint));
        rows.append(std::move(row));
    }
    return rows;
}

namespace {

QFont typeChipFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

QFont schemaPillFont(bool isKey)
{
    QFont font = VornDocTypography::meta();
    font.setWeight(isKey ? QFont::DemiBold : QFont::Normal);
    return font;
}

// One grid line: name, type chip and pills on one first baseline, painted as one widget so that the line
// is one accessible element reading its texts together.
class SchemaLine final : public QWidget {
public:
    SchemaLine(VornModelRow row, VornDocSchemaGrid::Layout layout, QWidget* parent)
        : QWidget(parent), row_(std::move(row)), layout_(layout)
    {
        setObjectName(QStringLiteral("field.") + row_.name);
        QStringList spoken{row_.name, row_.type};
        for (const auto& constraint : row_.constraints) spoken << constraint.label;
        setAccessibleName(spoken.join(QStringLiteral(", ")));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        repaintOnSchemeChange(this);
    }

    QSize sizeHint() const override
    {
        const Geometry geometry = measure();
        return QSize(int(std::ceil(geometry.width)), int(std::ceil(geometry.height)));
    }
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

    struct Geometry {
        qreal baseline = 0;
        QRectF chip;
        QList<QRectF> pills;
        qreal width = 0;
        qreal height = 0;
    };

    Geometry measure() const
    {
        const QFontMetricsF name(VornDocTypography::bodyCode()), chip(typeChipFont());
        const QFontMetricsF keyPill(schemaPillFont(true)), plainPill(schemaPillFont(false));
        const auto pillMetrics = [&](const VornModelConstraint& c) -> const QFontMetricsF& {
            return c.isKey ? keyPill : plainPill;
        };
        // Every part's text sits on one baseline: the deepest ascent (with its inset) sets it.
        Geometry g;
        g.baseline = std::max(name.ascent(), layout_.chipPaddingVertical + chip.ascent());
        for (const auto& c : row_.constraints)
            g.baseline = std::max(g.baseline, layout_.pillPaddingVertical + pillMetrics(c).ascent());

        const qreal typeLeft = layout_.nameColumnWidth + layout_.columnSpacing;
        const qreal chipWidth = std::min(chip.horizontalAdvance(row_.type) + 2 * layout_.chipPaddingHorizontal,
                                         layout_.typeColumnWidth);
        const qreal chipHeight = chip.height() + 2 * layout_.chipPaddingVertical;
        g.chip = QRectF(typeLeft, g.baseline - chip.ascent() - layout_.chipPaddingVertical, chipWidth, chipHeight);
        g.height = std::max(g.baseline + name.descent(), g.chip.bottom());

        qreal x = typeLeft + layout_.typeColumnWidth + layout_.columnSpacing;
        for (const auto& c : row_.constraints) {
            const QFontMetricsF& m = pillMetrics(c);
            const QRectF pill(x, g.baseline - m.ascent() - layout_.pillPaddingVertical,
                              m.horizontalAdvance(c.label) + 2 * layout_.pillPaddingHorizontal,
                              m.height() + 2 * layout_.pillPaddingVertical);
            g.pills.append(pill);
            g.height = std::max(g.height, pill.bottom());
            x = pill.right() + layout_.pillSpacing;
        }
        g.width = g.pills.isEmpty() ? typeLeft + layout_.typeColumnWidth : g.pills.back().right();
        return g;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        const auto scheme = environment.scheme();
        const QColor accent = environment.vornTheme.accent;
        const Geometry g = measure();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);

        painter.setFont(VornDocTypography::bodyCode());
        painter.setPen(SystemChrome::palette(scheme).color(SystemChrome::primary));
        painter.drawText(QPointF(0, g.baseline), QFontMetricsF(VornDocTypography::bodyCode())
                                                     .elidedText(row_.name, Qt::ElideRight, layout_.nameColumnWidth));

        QColor chipWash = accent;
        chipWash.setAlphaF(accent.alphaF() * layout_.chipTintAlpha);
        Platform::ViewKit::Shape::rounded(layout_.chipCornerRadius).fill(painter, g.chip, chipWash);
        painter.setFont(typeChipFont());
        painter.setPen(accent);
        const qreal chipText = g.chip.width() - 2 * layout_.chipPaddingHorizontal;
        painter.drawText(QPointF(g.chip.left() + layout_.chipPaddingHorizontal, g.baseline),
                         QFontMetricsF(typeChipFont()).elidedText(row_.type, Qt::ElideRight, chipText));

        for (qsizetype i = 0; i < row_.constraints.size(); ++i) {
            const auto& c = row_.constraints[i];
            QColor wash = accent;
            wash.setAlphaF(accent.alphaF() * layout_.pillTintAlpha);
            if (!c.isKey) wash = vornTertiaryBackground.resolve(environment);
            Platform::ViewKit::Shape::rounded(layout_.pillCornerRadius).fill(painter, g.pills[i], wash);
            painter.setFont(schemaPillFont(c.isKey));
            painter.setPen(c.isKey ? accent : SystemChrome::secondaryForeground(scheme));
            painter.drawText(QPointF(g.pills[i].left() + layout_.pillPaddingHorizontal, g.baseline), c.label);
        }
    }

private:
    VornModelRow row_;
    VornDocSchemaGrid::Layout layout_;
};

}  // namespace

VornDocSchemaGrid::VornDocSchemaGrid(QList<VornModelRow> rows, Layout layout, QWidget* parent)
    : QWidget(parent), rows_(std::move(rows)), layout_(layout)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(qRound(layout_.rowSpacing));
    for (const auto& row : rows_) stack->addWidget(new SchemaLine(row, layout_, this));
    stack->addStretch();
}

}  // namespace VornDocKit
