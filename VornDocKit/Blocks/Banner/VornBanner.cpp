/*
 * Draws a banner as one painted band: headline, subtitle, body and a flow of buttons over a card.
 * A change of props or theme runs rebuild, which resolves the style, replaces the card and stores
 * the texts to show; layOut then places those texts and the buttons for a given width. Painting
 * and pressing work from that layout, and the preferred width is measured on demand and kept until
 * the next rebuild.
 */
#include "VornDocKit/Blocks/Banner/VornBanner.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocPaintedLinks.h"
#include "VornDocKit/VornCardBackground.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace BannerM = VornBannerMetrics;
using Part = VornBanner::Part;

VornBanner::VornBanner(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.banner"));
    rebuild();
    followScheme(this);
}

VornBanner::~VornBanner() = default;

void VornBanner::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

VornBannerStyle VornBanner::style() const
{
    return VornBannerStyle::resolve(VornBannerStyle::present(props_.headline), VornBannerStyle::present(props_.subtitle),
                                    VornBannerStyle::hasBody(props_.text), static_cast<int>(props_.buttons.size()),
                                    VornDocEnvironment::of(this).vornTheme.heroBgIsFlat);
}

VornDocAttributedText VornBanner::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

VornHeroButtonLook VornBanner::buttonLook()
{
    return {textStyleFont(TextStyle::subheadline, QFont::DemiBold), BannerM::buttonPaddingHorizontal, BannerM::buttonPaddingVertical};
}

QString VornBanner::accessibleViewName() const
{
    // Only the texts being shown are joined, in reading order: headline Sale and body Ends Friday
    // give Sale, Ends Friday.
    QStringList words;
    if (headline_) words << headline_->text;
    if (subtitle_) words << subtitle_->text;
    if (body_) words << body_->text;
    return words.join(QStringLiteral(", "));
}

std::unique_ptr<VornDocPaintedLayout> VornBanner::layOut(int width) const
{
    // paintItem and pressItem cast the layout back to this type, so it must not become another
    // one.
    auto layout = std::make_unique<VornActionLayout>();
    const double left = BannerM::paddingHorizontal;
    // Clamped because a band narrower than both paddings would give the texts a negative width.
    const double room = std::max(0.0, width - 2 * BannerM::paddingHorizontal);
    double y = BannerM::paddingVertical;
    bool first = true;
    // Spacing goes before each part but the first, so a missing headline leaves no gap at the top.
    const auto gap = [&] {
        if (!first) y += BannerM::spacing;
        first = false;
    };
    const QColor linkColor = palette().color(QPalette::Link);
    // The band reads as one element: its texts are drawn, and its name says them.
    const auto addText = [&](Part part, const VornDocAttributedText& text, const QFont& font) {
        gap();
        y += addPaintedProse(*layout, text, font, Qt::AlignLeft, linkColor, QPointF(left, y), room, static_cast<int>(part),
                             static_cast<int>(Part::link), QAccessible::NoRole);
    };
    if (headline_) addText(Part::headline, *headline_, textStyleFont(TextStyle::title2, QFont::Bold));
    if (subtitle_) addText(Part::subtitle, *subtitle_, textStyleFont(TextStyle::subheadline));
    if (body_) addText(Part::body, *body_, textStyleFont(TextStyle::callout));
    if (!props_.buttons.empty()) {
        gap();
        y += BannerM::buttonsTopPadding;
        const VornHeroButtonLook look = buttonLook();
        std::vector<QSizeF> sizes;
        sizes.reserve(props_.buttons.size());
        // Measured with the look that paintItem draws with, so the boxes fit their labels.
        for (const VornHeroButton& button : props_.buttons) sizes.push_back(look.size(button.label));
        // Keyed by position, on the leading edge; a row too long for the band goes on to another.
        layout->addButtons(props_.buttons, VornHero::flowButtons(sizes, left, room, Qt::AlignLeading, BannerM::buttonsSpacing, y),
                           static_cast<int>(Part::button));
    }
    layout->height = static_cast<int>(std::ceil(y + BannerM::paddingVertical));
    return layout;
}

void VornBanner::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const bool subtitle = layout.items[static_cast<size_t>(index)].part == static_cast<int>(Part::subtitle);
    static_cast<const VornActionLayout&>(layout).paintTextOrButton(painter, index, subtitle, buttonLook(), VornDocEnvironment::of(this));
}

void VornBanner::pressItem(const VornDocPaintedLayout& layout, qsizetype index)
{
    // Buttons get the first claim; when perform returns false the press goes to the base view.
    if (!static_cast<const VornActionLayout&>(layout).perform(index)) VornDocPaintedView::pressItem(layout, index);
}

int VornBanner::preferredWidth() const
{
    if (preferredWidth_ >= 0) return preferredWidth_;
    double widest = 0;
    const auto line = [&](const std::optional<VornDocAttributedText>& text, const QFont& font) {
        // One long line is capped at 640, so a 900 wide body asks for 640 plus the side paddings.
        if (text) widest = std::max(widest, std::min(640.0, QFontMetricsF(font).horizontalAdvance(text->text)));
    };
    line(headline_, textStyleFont(TextStyle::title2, QFont::Bold));
    line(subtitle_, textStyleFont(TextStyle::subheadline));
    line(body_, textStyleFont(TextStyle::callout));
    double row = 0;
    for (const VornHeroButton& button : props_.buttons)
        row += buttonLook().size(button.label).width() + (row > 0 ? BannerM::buttonsSpacing : 0);
    widest = std::max(widest, std::min(640.0, row));
    preferredWidth_ = static_cast<int>(std::ceil(widest + 2 * BannerM::paddingHorizontal));
    return preferredWidth_;
}

bool VornBanner::event(QEvent* event)
{
    // A new theme brings a new ground and may flatten it.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::ParentChange) {
        // An unchanged theme needs only a repaint, since the card and texts still fit it.
        if (VornDocEnvironment::of(this).vornTheme != drawnFor_) rebuild();
        else update();
    }
    return VornDocPaintedView::event(event);
}

void VornBanner::rebuild()
{
    // Negative means not measured; without this reset preferredWidth would keep returning the
    // width of the old contents.
    preferredWidth_ = -1;
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    drawnFor_ = environment.vornTheme;
    const VornBannerStyle resolved = style();
    // Removed before the new one is made, so a rebuild swaps the card and does not stack a second.
    delete card_;
    card_ = vornCard(this, VornHero::accentWash(resolved.flatSurface, environment.vornTheme.accent));
    // Cleared first because the lines below only fill texts that show; a subtitle dropped from the
    // props would otherwise stay.
    headline_.reset();
    subtitle_.reset();
    body_.reset();
    // The headline is plain words: Markdown marks show as written.
    if (resolved.showsHeadline) headline_ = VornDocAttributedText{*props_.headline, {}};
    if (resolved.showsSubtitle) subtitle_ = attributed(*props_.subtitle);
    if (resolved.showsBody) body_ = attributed(props_.text);
    // Comes last, since a fresh layout reads the texts set above.
    contentsChanged();
}

} // namespace VornDocKit
