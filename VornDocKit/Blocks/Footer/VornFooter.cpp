#include "VornDocKit/Blocks/Footer/VornFooter.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Hero/VornHeroButtons.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace FooterM = VornFooterMetrics;
using Part = VornFooter::Part;

namespace {

QFont headingFont() { return textStyleFont(TextStyle::subheadline, QFont::DemiBold); }
QFont linkFont() { return textStyleFont(TextStyle::footnote); }

// Rounded up to a whole pixel: a title3 size of 19.5 gives a square mark of 20.
int socialSide() { return static_cast<int>(std::ceil(textStyleSize(TextStyle::title3))); }

// The footer's items, with the actions of its links and marks, and the mark each link draws.
class FooterLayout final : public VornActionLayout {
public:
    // Runs parallel to items: add appends to both, so marks[i] belongs to items[i]. An item
    // appended any other way would shift the marks of those after it.
    std::vector<std::optional<ResolvedGlyph>> marks;

    // Callers finish filling the returned item before they add another, so nothing depends on the
    // reference staying good while items grows. An item without an action passes null.
    VornDocPaintedItem& add(Part part, QRectF rect, const std::function<void()>* action = nullptr,
                            std::optional<ResolvedGlyph> mark = std::nullopt)
    {
        VornDocPaintedItem& item = items.emplace_back();
        item.part = static_cast<int>(part);
        item.rect = rect;
        setAction(static_cast<qsizetype>(items.size()) - 1, action);
        marks.push_back(std::move(mark));
        return items.back();
    }
};

} // namespace

VornFooter::VornFooter(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.footer"));
    followScheme(this);
}

void VornFooter::setProps(Props props)
{
    props_ = std::move(props);
    // Forgets the measured width before contentsChanged, so a size hint asked for from then on is
    // measured from the new props.
    preferredWidth_ = -1;
    contentsChanged();
}

VornFooterStyle VornFooter::style() const
{
    return VornFooterStyle::resolve(static_cast<int>(props_.sections.size()), static_cast<int>(props_.social.size()), props_.copyright);
}

// With an icon, a label 40.3 wide and 14.2 high gives 40.3 + 12 + 6 = 58.3, so a box of 59 by 15.
// The height never falls below the mark's 12, icon or not.
QSizeF VornFooter::linkSize(const VornFooterLink& link)
{
    const QFontMetricsF metrics(linkFont());
    qreal width = metrics.horizontalAdvance(link.label);
    if (drawsIcon(link)) width += FooterM::markSize + FooterM::markSpacing;
    return {std::ceil(width), std::ceil(std::max(metrics.height(), FooterM::markSize))};
}

std::unique_ptr<VornDocPaintedLayout> VornFooter::layOut(int width) const
{
    auto layout = std::make_unique<FooterLayout>();
    const VornFooterStyle resolved = style();
    double y = FooterM::paddingVertical;
    layout->add(Part::rule, QRectF(0, y, width, 1));
    y += 1;
    if (resolved.showsSections) {
        y += FooterM::spacing;
        const double top = y;
        // The group's box is added empty, ahead of its headings and links, because its height is
        // known only after the loop. It is kept by index since items grows in between.
        const qsizetype box = static_cast<qsizetype>(layout->items.size());
        layout->add(Part::sections, {});
        bool first = true;
        // Sections and links are placed by position: a repeated heading or label is its own item.
        for (const VornFooterSectionModel& section : props_.sections) {
            // The gap falls between sections only: two sections have one gap of 14.
            if (!first) y += FooterM::sectionSpacing;
            first = false;
            double height = 0;
            const QTextLayout& words = layout->wrapText(section.heading, headingFont(), width, &height);
            VornDocPaintedItem& heading = layout->add(Part::heading, QRectF(0, y, width, std::ceil(height)));
            heading.text = &words;
            heading.role = QAccessible::StaticText;
            heading.name = section.heading;
            y += std::ceil(height);
            for (const VornFooterLink& link : section.links) {
                y += FooterM::linkSpacing;
                const QSizeF size = linkSize(link);
                QTextLayout& label = layout->keepText(link.label, linkFont());
                // One line, however long: the item's box cuts what the column cannot hold.
                label.beginLayout();
                QTextLine line = label.createLine();
                // Four times the measured width leaves ample slack, so a small difference between
                // measuring and shaping cannot break the label. Only one line is created, and
                // words pushed past it would not be drawn. The floor of 1 gives an empty label a
                // positive width.
                line.setLineWidth(std::max(size.width(), 1.0) * 4);
                label.endLayout();
                // The box is narrowed to the column while the text keeps its full line: a link 300
                // wide in a column of 200 gets a box of 200, and paintItem clips to it.
                VornDocPaintedItem& item =
                    layout->add(Part::link, QRectF(0, y, std::min<double>(size.width(), width), size.height()), &link.action,
                                drawsIcon(link) ? std::optional(VornDocIconResolver::resolved(link.icon)) : std::nullopt);
                item.text = &label;
                item.role = QAccessible::Button;
                item.name = link.label;
                y += size.height();
            }
        }
        layout->items[static_cast<size_t>(box)].rect = QRectF(0, top, width, y - top);
    }
    if (resolved.showsSocial) {
        y += FooterM::spacing;
        const int side = socialSide();
        layout->add(Part::socialRow, QRectF(0, y, width, side));
        double x = 0;
        for (const VornSocialLink& link : props_.social) {
            // The marks keep to one row: with a side of 20 they start at x 0, 34 and 68.
            VornDocPaintedItem& mark = layout->add(Part::social, QRectF(x, y, side, side), &link.action);
            mark.role = QAccessible::Button;
            mark.name = link.platform;
            x += side + FooterM::socialSpacing;
        }
        y += side;
    }
    if (resolved.showsCopyright) {
        y += FooterM::spacing;
        // As authored: leading spaces and all.
        double height = 0;
        // The dereference relies on resolve, which sets showsCopyright only when the optional
        // holds a value.
        const QTextLayout& words = layout->wrapText(*props_.copyright, textStyleFont(TextStyle::caption), width, &height);
        VornDocPaintedItem& line = layout->add(Part::copyright, QRectF(0, y, width, std::ceil(height)));
        line.text = &words;
        line.role = QAccessible::StaticText;
        line.name = *props_.copyright;
        y += std::ceil(height);
    }
    layout->height = static_cast<int>(std::ceil(y + FooterM::paddingVertical));
    return layout;
}

void VornFooter::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[static_cast<size_t>(index)];
    // Colours are looked up at each paint and not kept in the layout, which is why event needs
    // only update() when the environment changes.
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const QColor secondary = inkColor(Ink::secondary, environment);
    switch (static_cast<Part>(item.part)) {
    case Part::rule: painter.fillRect(item.rect, vornHairline.resolve(environment)); break;
    // The group boxes give items and rects an extent to report. What lies inside them is painted
    // as items of their own.
    case Part::sections:
    case Part::socialRow: break;
    case Part::heading:
        painter.setPen(inkColor(Ink::primary, environment));
        item.text->draw(&painter, item.rect.topLeft());
        break;
    case Part::copyright:
        painter.setPen(secondary);
        item.text->draw(&painter, item.rect.topLeft());
        break;
    case Part::link: {
        double x = item.rect.left();
        // The mark and its gap come first when the link has an icon word.
        if (const auto& mark = static_cast<const FooterLayout&>(layout).marks[static_cast<size_t>(index)]) {
            // Centres the mark in the link's box: in a box 16 high, the 12 high mark starts 2
            // below the top.
            drawGlyph(painter, QRectF(x, item.rect.top() + (item.rect.height() - FooterM::markSize) / 2, FooterM::markSize, FooterM::markSize),
                      *mark, secondary);
            x += FooterM::markSize + FooterM::markSpacing;
        }
        // The clip must not outlast this link, or the items painted after it would be cut to its
        // box.
        painter.save();
        painter.setClipRect(item.rect);
        painter.setPen(secondary);
        // Centred on the box by the font's own height, as a label's words are, the baseline on a whole pixel
        // wherever the footer lies.
        const QFontMetricsF metrics(linkFont());
        // Adding 0.5 before the floor rounds to the nearest pixel. A box 15 high with font height
        // 14.2 and ascent 11.3 gives 0.4 + 11.3 + 0.5 = 12.2, so 12. The line's own ascent is then
        // taken off, because the layout draws from its top and not from its baseline.
        const double baseline = std::floor((item.rect.height() - metrics.height()) / 2 + metrics.ascent() + 0.5);
        item.text->draw(&painter, QPointF(x, item.rect.top() + baseline - item.text->lineAt(0).ascent()));
        painter.restore();
        break;
    }
    case Part::social:
        // The item's accessible name doubles as the platform word for the symbol lookup, so
        // changing the name in layOut would also change the picture.
        Platform::ViewKit::Symbols::draw(painter, item.rect, VornFooterStyle::socialSymbol(item.name), secondary);
        break;
    }
}

void VornFooter::pressItem(const VornDocPaintedLayout& layout, qsizetype index)
{
    // The cast holds because layOut builds no other kind of layout.
    static_cast<const FooterLayout&>(layout).perform(index);
}

int VornFooter::preferredWidth() const
{
    if (preferredWidth_ >= 0) return preferredWidth_;
    double widest = 0;
    for (const VornFooterSectionModel& section : props_.sections) {
        widest = std::max(widest, QFontMetricsF(headingFont()).horizontalAdvance(section.heading));
        for (const VornFooterLink& link : section.links) widest = std::max(widest, linkSize(link).width());
    }
    // There is one gap fewer than there are marks: three marks of 20 take 3 × 34 − 14 = 88.
    if (!props_.social.isEmpty())
        widest = std::max(widest, props_.social.size() * (socialSide() + FooterM::socialSpacing) - FooterM::socialSpacing);
    // The copyright on one line, up to a reading width.
    if (style().showsCopyright)
        for (const QString& line : props_.copyright->split(u'\n'))
            widest = std::max(widest, std::min(640.0, QFontMetricsF(textStyleFont(TextStyle::caption)).horizontalAdvance(line)));
    // At least 1, even with nothing to measure, so a stored result is never mistaken for the −1
    // that means unmeasured.
    preferredWidth_ = std::max(1, static_cast<int>(std::ceil(widest)));
    return preferredWidth_;
}

bool VornFooter::event(QEvent* event)
{
    // Another scheme or theme repaints in its colours.
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) update();
    return VornDocPaintedView::event(event);
}

} // namespace VornDocKit
