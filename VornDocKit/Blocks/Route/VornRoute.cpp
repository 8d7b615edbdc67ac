/*
 * Paints an endpoint's head line and stacks the card's other parts beneath it. `VornRoute`
 * resolves its props into a style and builds its child widgets from that in `refresh`, once on
 * construction and again when `setProps` brings a different value. `VornRouteHead` copies the
 * verb, path and label out of the style, measures them in `layOut`, and both painting and the
 * rectangle queries then read the same laid-out items.
 */
#include "VornDocKit/Blocks/Route/VornRoute.h"

#include "VornDocKit/Blocks/Code/VornCode.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocPropertiesLedger.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>

namespace VornDocKit {

namespace RouteM = VornRouteMetrics;

namespace {

// Used just to find the pill's text baseline, so it has to agree with the font the pill is painted
// in, or the two baselines drift apart.
QFont routePillFont()
{
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::Bold);
    return font;
}

}  // namespace

VornRouteHead::VornRouteHead(const VornRouteStyle& style, QWidget* parent)
    : VornDocPaintedView(parent), verb_(style.verb), path_(style.path), label_(style.accessibilityLabel)
{
    setObjectName(QStringLiteral("route.head"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    repaintOnSchemeChange(this);
}

std::unique_ptr<VornDocPaintedLayout> VornRouteHead::layOut(int width) const
{
    auto layout = std::make_unique<VornDocPaintedLayout>();
    // `pillItem` below is a reference into this list and is still read after the second
    // `emplace_back`; without the reserve that call could move the items and leave it dangling.
    layout->items.reserve(2);
    const QSize pillSize = VornDocMethodPill::size(verb_);
    const double pathLeft = pillSize.width() + qRound(RouteM::headSpacing);
    double pathHeight = 0;
    // When the view is narrower than pill and gap the remainder is negative, so the wrap width is
    // held at 1 or more and the item's own width, further down, at 0 or more.
    const QTextLayout& text = layout->wrapText(path_, VornDocTypography::bodyCode(), std::max(1.0, width - pathLeft), &pathHeight);
    // The first baselines meet: whichever text sits higher is lowered to the other's.
    const double pillBaseline = RouteM::pillPaddingVertical + QFontMetricsF(routePillFont()).ascent();
    // A path that yields no line has no line ascent to read, so the font's own stands in.
    const double pathAscent = text.lineCount() ? text.lineAt(0).ascent() : QFontMetricsF(VornDocTypography::bodyCode()).ascent();
    // A positive lift moves the pill down, a negative one the path. With a path ascent of 16 and a
    // pill baseline of 13, lift is 3: the pill starts at 3 and the path at 0. With 11 against 13
    // it is -2, and the path starts at 2.
    const int lift = qRound(pathAscent - pillBaseline);
    VornDocPaintedItem& pillItem = layout->items.emplace_back();
    pillItem.part = pill;
    pillItem.rect = QRectF(QPointF(0, std::max(0, lift)), pillSize);
    VornDocPaintedItem& pathItem = layout->items.emplace_back();
    pathItem.part = pathText;
    pathItem.text = &text;
    pathItem.rect = QRectF(pathLeft, std::max(0, -lift), std::max(0.0, width - pathLeft), std::ceil(pathHeight));
    // Tops and heights are whole numbers by now, the path's height having been rounded up, so the
    // cast cuts nothing off.
    layout->height = int(std::max(pillItem.rect.bottom(), pathItem.rect.bottom()));
    return layout;
}

void VornRouteHead::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    if (item.part == pill) return VornDocMethodPill::paint(painter, item.rect, verb_, environment.scheme());
    painter.setPen(VornDocProseText::inkColor(VornDocProseText::Ink::primary, environment));
    item.text->draw(&painter, item.rect.topLeft());
}

QRectF VornRouteHead::partRect(Part part) const
{
    for (const VornDocPaintedItem& item : laidOut().items)
        if (item.part == part) return item.rect;
    return {};
}

QRectF VornRouteHead::pillRect() const { return partRect(pill); }
QRectF VornRouteHead::pathRect() const { return partRect(pathText); }

// The width at which the path fits on one line, using the same pill-and-gap offset as `layOut`; a
// change to one needs the other.
int VornRouteHead::preferredWidth() const
{
    return int(std::ceil(VornDocMethodPill::size(verb_).width() + qRound(RouteM::headSpacing) +
                         QFontMetricsF(VornDocTypography::bodyCode()).horizontalAdvance(path_)));
}

// The path adds nothing to the minimum, because it can wrap.
int VornRouteHead::leastWidth() const { return VornDocMethodPill::size(verb_).width() + qRound(RouteM::headSpacing); }

VornRoute::VornRoute(Props props, QWidget* parent) : VornDocCard(Reading::headOnly, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("route"));
    refresh();
}

void VornRoute::setProps(Props props)
{
    // A refresh replaces the part widgets, so equal props keep the present ones and the pointers
    // handed out by `head()` and its neighbours.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornRoute::refresh()
{
    const VornRouteStyle resolved = style();
    // These three parts are optional: cleared first, one that the new props lack reads as null
    // instead of pointing at the previous build's widget. `head_` is assigned in every build.
    ledger_ = nullptr;
    handler_ = nullptr;
    prose_ = nullptr;
    showFrame(RouteM::spacing, RouteM::padding);

    head_ = new VornRouteHead(resolved, this);
    add(head_);

    if (!resolved.metaRows.isEmpty()) {
        QList<VornDocLedgerRow> rows;
        for (const VornRouteStyle::MetaRow& row : resolved.metaRows) rows.append({int(rows.size()), row.label, row.value});
        ledger_ = new VornDocPropertiesLedger(rows, RouteM::metaLabelWidth, RouteM::metaSpacing, RouteM::headSpacing, this,
                                              VornDocTypography::bodyCode());
        ledger_->setObjectName(QStringLiteral("route.ledger"));
        add(ledger_);
    }
    // A handler of nothing but white space gives no listing. The second test keeps the dereference
    // below guarded on its own.
    if (resolved.hasHandler && props_.handler) {
        // The source exactly as written: its indentation and blank lines are the listing's.
        handler_ = new VornCode({*props_.handler, VornRouteStyle::handlerLanguage(), std::nullopt, {}}, this);
        handler_->setObjectName(QStringLiteral("route.handler"));
        add(handler_);
    }
    if (resolved.hasContent) {
        prose_ = new VornDocProseText(VornDocProseText::reflowedInline(props_.content),
                                      {VornDocTypography::body(), VornDocProseText::Ink::secondary, 3, true}, this);
        prose_->setObjectName(QStringLiteral("route.prose"));
        // Wrapped prose gets taller as the card gets narrower; this flag is what makes a layout
        // ask for its height at a given width.
        QSizePolicy grows(QSizePolicy::Expanding, QSizePolicy::Preferred);
        grows.setHeightForWidth(true);
        prose_->setSizePolicy(grows);
        add(prose_);
    }
    finish();
}

}  // namespace VornDocKit
