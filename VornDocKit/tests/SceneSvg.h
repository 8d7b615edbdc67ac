/*
 * Turns a laid-out diagram scene into one SVG string, so that another renderer can draw the same
 * picture. The shapes are walked in scene order and an element is appended for a kind the function
 * knows, which keeps the stacking, because SVG paints later elements over earlier ones. Colours
 * come from DiagramCanvasSurface::color with the caller's environment and a use of fill, stroke or
 * text. No state is kept between calls.
 */
#pragma once
// A laid-out scene written as SVG, with the colours the canvas resolves and the marker shapes it draws:
// what a peer renderer (rsvg-convert, QSvgRenderer) is given to draw the same scene.
#include "VornDocKit/Blocks/DiagramCanvasView.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

namespace SceneSvg {

using VorndocRender::NativeAnchor;
using VorndocRender::NativeMarker;
using VorndocRender::NativeShape;
namespace shape = VorndocRender::shape;
using Use = VornDocKit::DiagramCanvasSurface::Use;

// Each shape is tried against the known kinds in turn, and one that matches none adds nothing to
// the output.
inline // The scene written as SVG, with the same colours and the same marker shapes: what a peer renderer draws.
QString sceneSvg(const VorndocRender::NativeDiagramScene& scene, int width, int height, const VornDocKit::VornDocEnvironment& environment)
{
    // Width and height set the size of the output while the viewBox keeps the scene's own units. A
    // 200 by 100 scene asked for at 400 by 400 is scaled by 2 and centred, with empty bands above
    // and below.
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\" "
                                 "preserveAspectRatio=\"xMidYMid meet\">\n")
                      .arg(width).arg(height).arg(scene.width).arg(scene.height);
    // The attribute name fills both places marked %1, giving a colour and its matching opacity.
    // Alpha is written apart from the rgb() triple, which has no room for it.
    const auto paint = [](const char* what, const QColor& c) {
        return QStringLiteral("%1=\"rgb(%2,%3,%4)\" %1-opacity=\"%5\"").arg(QLatin1String(what)).arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
    };
    const auto points = [](const std::vector<QPointF>& pts) {
        QStringList written;
        for (const QPointF& p : pts) written << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
        return written.join(u' ');
    };
    for (const NativeShape& s : scene.shapes) {
        if (const auto* r = s.get_if<shape::Rect>()) {
            svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" %6 %7/>\n")
                       .arg(r->x).arg(r->y).arg(r->w).arg(r->h).arg(r->corner)
                       .arg(paint("fill", VornDocKit::DiagramCanvasSurface::color(r->fill, Use::fill, environment)),
                            r->strokeWidth > 0 ? paint("stroke", VornDocKit::DiagramCanvasSurface::color(r->stroke, Use::stroke, environment)) +
                                                     QStringLiteral(" stroke-width=\"%1\"").arg(r->strokeWidth)
                                               : QString());
        } else if (const auto* l = s.get_if<shape::Line>()) {
            // A single point has no direction, and the marker code below reads the second and the
            // last but one point.
            if (l->points.size() < 2) continue;
            const QColor ink = VornDocKit::DiagramCanvasSurface::color(l->stroke, Use::stroke, environment);
            std::vector<QPointF> pts;
            for (const auto& p : l->points) pts.emplace_back(p.x, p.y);
            svg += QStringLiteral("<polyline points=\"%1\" fill=\"none\" %2 stroke-width=\"%3\" stroke-linecap=\"round\" "
                                  "stroke-linejoin=\"round\"%4/>\n")
                       .arg(points(pts), paint("stroke", ink)).arg(l->strokeWidth)
                       .arg(l->dashed ? QStringLiteral(" stroke-dasharray=\"4 4\"") : QString());
            // Here d is a unit vector pointing at the tip and p is its perpendicular. Sizes grow
            // with the stroke but never drop below those of a 1-wide line: a stroke of 2 gives u =
            // 2 and w = 7, so an arrow 16 long and 14 across.
            const auto marker = [&](NativeMarker kind, QPointF tip, QPointF d) {
                if (kind == NativeMarker::none) return;
                const double u = std::max(l->strokeWidth, 1.0), w = 3.5 * u;
                const QPointF p(-d.y(), d.x());
                std::vector<QPointF> outline;
                if (kind == NativeMarker::arrow || kind == NativeMarker::triangleOpen) {
                    const QPointF b = tip - 8 * u * d;
                    outline = {tip, b + w * p, b - w * p};
                } else {
                    // The diamond is 10u long and widest halfway. Its corners go round in order
                    // (tip, side, tail, side), since another order would cross the outline over
                    // itself.
                    const QPointF m = tip - 5 * u * d;
                    outline = {tip, m + w * p, tip - 10 * u * d, m - w * p};
                }
                const bool filled = kind == NativeMarker::arrow || kind == NativeMarker::diamond;
                svg += QStringLiteral("<polygon points=\"%1\" %2/>\n")
                           .arg(points(outline), filled ? paint("fill", ink)
                                                        : QStringLiteral("fill=\"none\" ") + paint("stroke", ink) +
                                                              QStringLiteral(" stroke-width=\"%1\" stroke-linejoin=\"round\"").arg(u));
            };
            const auto direction = [](QPointF from, QPointF to) {
                const QPointF d = to - from;
                return d / std::hypot(d.x(), d.y());
            };
            // The end marker follows the last segment forwards and the start marker follows the
            // first one backwards, so both point away from the line.
            marker(l->markerEnd, pts.back(), direction(pts[pts.size() - 2], pts.back()));
            marker(l->markerStart, pts.front(), direction(pts[1], pts.front()));
        } else if (const auto* g = s.get_if<shape::Polygon>()) {
            std::vector<QPointF> pts;
            for (const auto& p : g->points) pts.emplace_back(p.x, p.y);
            svg += QStringLiteral("<polygon points=\"%1\" %2 %3 stroke-width=\"1\" stroke-linejoin=\"round\"/>\n")
                       .arg(points(pts), paint("fill", VornDocKit::DiagramCanvasSurface::color(g->fill, Use::fill, environment)),
                            paint("stroke", VornDocKit::DiagramCanvasSurface::color(g->stroke, Use::stroke, environment)));
        } else if (const auto* e = s.get_if<shape::Ellipse>()) {
            // A missing fill has to be written as none because SVG fills with black by default. A
            // missing stroke can be left out, since the default there is no stroke.
            svg += QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" %5 %6 stroke-width=\"1\"/>\n")
                       .arg(e->cx).arg(e->cy).arg(e->rx).arg(e->ry)
                       .arg(e->fill ? paint("fill", VornDocKit::DiagramCanvasSurface::color(*e->fill, Use::fill, environment)) : QStringLiteral("fill=\"none\""),
                            e->stroke ? paint("stroke", VornDocKit::DiagramCanvasSurface::color(*e->stroke, Use::stroke, environment)) : QString());
        } else if (const auto* t = s.get_if<shape::Label>()) {
            const char* anchor = t->anchor == NativeAnchor::start ? "start" : (t->anchor == NativeAnchor::middle ? "middle" : "end");
            // The label text goes in with the last arg call, so a "%1" inside it stays as written
            // and is not taken for a placeholder.
            svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"Inter\" font-size=\"%3\" font-weight=\"%4\" text-anchor=\"%5\" %6>%7</text>\n")
                       .arg(t->x).arg(t->y).arg(t->size).arg(t->bold ? "bold" : "normal").arg(QLatin1String(anchor))
                       .arg(paint("fill", VornDocKit::DiagramCanvasSurface::color(t->role, Use::text, environment)), t->text);
        }
    }
    return svg + QStringLiteral("</svg>\n");
}


}  // namespace SceneSvg
