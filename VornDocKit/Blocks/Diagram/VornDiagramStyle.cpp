/*
 * Decides how a diagram card looks without touching a widget. resolve() turns the inputs into a
 * title, a body choice and optional sizes, and the font methods turn those sizes into fonts. The
 * remaining functions put the result into words for screen readers and convert the body to and
 * from its name.
 */
#include "VornDocKit/Blocks/Diagram/VornDiagramStyle.h"

#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

namespace VornDocKit {

namespace DiagramM = VornDiagramMetrics;

VornDiagramStyle VornDiagramStyle::resolve(const QString& kind, const std::optional<QString>& title, bool hasCanvas,
                                           bool hasSource, VornDocReadingStyle reading)
{
    VornDiagramStyle style;
    // An empty title counts as absent and becomes "Diagram".
    style.title = title && !title->isEmpty() ? *title : fallbackTitle;
    style.showsKind = !kind.isEmpty();
    // A canvas wins over the source: with both present the source isn't shown.
    style.body = hasCanvas ? Body::canvas : (hasSource ? Body::raw : Body::none);
    // In the other readings the sizes stay unset, which tells the font methods to use the text
    // styles.
    if (reading == VornDocReadingStyle::dorIdu) {
        style.dorIdu = true;
        style.headSize = DiagramM::dorIduHeadSize;
        style.glyphSize = DiagramM::dorIduGlyphSize;
        style.chipSize = DiagramM::dorIduChipSize;
        style.dslSize = DiagramM::dorIduDslSize;
    }
    return style;
}

QFont VornDiagramStyle::headFont() const
{
    return headSize ? VornDocFonts::systemFont(*headSize, QFont::DemiBold) : textStyleFont(TextStyle::subheadline, QFont::DemiBold);
}

QFont VornDiagramStyle::glyphFont() const
{
    return glyphSize ? VornDocFonts::systemFont(*glyphSize, QFont::DemiBold) : textStyleFont(TextStyle::caption, QFont::DemiBold);
}

QFont VornDiagramStyle::chipFont() const
{
    return chipSize ? VornDocFonts::systemFont(*chipSize, QFont::DemiBold) : textStyleFont(TextStyle::caption2, QFont::DemiBold);
}

QFont VornDiagramStyle::dslFont() const
{
    return dslSize ? VornDocTypography::monospaced(VornDocFonts::systemFont(*dslSize)) : textStyleMonoFont(TextStyle::footnote);
}

// Kind "erd" with no title and a raw body gives "erd diagram"; an empty kind leaves no leading
// space.
QString VornDiagramStyle::accessibilityLabel(const QString& kind, const std::optional<QString>& title) const
{
    QString label = kind.isEmpty() ? QString() : kind + u' ';
    label += QStringLiteral("diagram");
    if (title) label += QStringLiteral(": ") + *title;
    if (body == Body::canvas) label += QStringLiteral(", rendered");
    return label;
}

QString rawValue(VornDiagramStyle::Body body)
{
    switch (body) {
    case VornDiagramStyle::Body::canvas: return QStringLiteral("canvas");
    case VornDiagramStyle::Body::raw: return QStringLiteral("raw");
    case VornDiagramStyle::Body::none: break;
    }
    return QStringLiteral("none");
}

std::optional<VornDiagramStyle::Body> diagramBodyFromRaw(QStringView raw)
{
    // Matches against rawValue(), so the names are spelled once. A new body has to be added to
    // this list as well.
    for (const auto body : {VornDiagramStyle::Body::canvas, VornDiagramStyle::Body::raw, VornDiagramStyle::Body::none})
        if (raw == rawValue(body)) return body;
    return std::nullopt;
}

} // namespace VornDocKit
