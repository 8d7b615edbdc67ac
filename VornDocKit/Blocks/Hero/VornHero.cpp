/*
 * Lays out and paints a hero: picture, badge, headline, subtitle, body and buttons from top to
 * bottom on one alignment. rebuild() records the environment in drawnFor_ and prepares the texts
 * and the picture slot; layOut() turns them into item rectangles for a given width, and
 * paintItem() and pressItem() find those items by index. Text and buttons are painted, while the
 * picture is a child widget that placeImage() moves onto the rectangle the layout reserved. New
 * props or a changed environment must pass through rebuild(), or the cached width and texts go
 * stale.
 */
#include "VornDocKit/Blocks/Hero/VornHero.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/VornFittedPicture.h"
#include "VornDocKit/Images/VornRemoteImage.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocPaintedLinks.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/VornCardBackground.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QEvent>
#include <QPainter>
#include <QLayoutItem>

#include <cmath>

namespace VornDocKit {

namespace HeroM = VornHeroMetrics;

namespace {

// Replaces the colour's own alpha instead of multiplying it.
QColor heroAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// A fixed size in the theme's face when the kit ships the family its stack names, else the platform's
// text style.
QFont heroFont(const std::optional<QString>& stack, qreal size, QFont::Weight weight, TextStyle fallback,
               std::optional<QFont::Weight> fallbackWeight)
{
    if (!VornDocFonts::resolve(stack)) return textStyleFont(fallback, fallbackWeight);
    // Registration comes before the font is made, so that the family can be found by name.
    VornDocFonts::registerBundledFonts();
    return VornDocFonts::font(stack, size, weight);
}

// The picture slot's height at `width`, as a column layout gives its widget.
int slotHeight(QWidget* slot, int width)
{
    // The wrapper item applies the widget's size policy and limits. It does not own the widget, so
    // the slot outlives it.
    const QWidgetItem item(slot);
    return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

// Shared by layOut(), which measures the badge, and paintItem(), which draws it. The tracking
// widens the words, so using two different fonts would make the chip the wrong size.
QFont badgeFont()
{
    QFont font = textStyleFont(TextStyle::caption, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, HeroM::badgeTracking);
    return font;
}

// The hero's items, with its buttons' actions, and where the picture slot lies.
class HeroLayout final : public VornActionLayout {
public:
    // Stays a null rectangle when the hero has no picture.
    QRectF image;

    // Finish with the returned reference before adding another item, since a growing list may move
    // its elements.
    VornDocPaintedItem& add(VornHero::Part part, QRectF rect)
    {
        VornDocPaintedItem& item = items.emplace_back();
        item.part = static_cast<int>(part);
        item.rect = rect;
        return item;
    }
};

// The picture slot's stand-in while there is no picture: a pale block of the secondary ink.
class HeroImagePlaceholder final : public QWidget {
public:
    HeroImagePlaceholder()
    {
        setObjectName(QStringLiteral("vorndoc.hero.image.placeholder"));
        // This height is what slotHeight() reports until a picture arrives. The picture may need
        // another one, which event() picks up from the layout request.
        setFixedHeight(static_cast<int>(HeroM::imagePlaceholderHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        environment.vornTheme.imageShape().fill(painter, QRectF(rect()),
                                                heroAlpha(inkColor(Ink::secondary, environment), HeroM::imagePlaceholderAlpha));
    }
};

} // namespace

// --- the hero ---

VornHero::VornHero(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.hero"));
    rebuild();
    followScheme(this);
}

VornHero::~VornHero() = default;

void VornHero::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

// Tests for empty, not for blank: a headline of one space counts as present.
bool VornHero::present(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// Stricter than present(): the body needs a character other than space, tab, line feed or carriage
// return. "\n \t" is no body, "\n a" is one. Other Unicode spaces, such as a no-break space, count
// as text.
bool VornHero::hasBody(const QString& text)
{
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return true;
    return false;
}

VornHeroStyle VornHero::style() const
{
    // Several neighbouring arguments are plain booleans, so a swapped pair would compile and show
    // the wrong parts.
    return VornHeroStyle::resolve(props_.align, present(props_.image), present(props_.badge), present(props_.headline),
                                  present(props_.subtitle), hasBody(props_.text), static_cast<int>(props_.buttons.size()),
                                  VornDocEnvironment::of(this).vornTheme.heroBgIsFlat);
}

VornDocAttributedText VornHero::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

QBrush VornHero::surface(const VornHeroStyle& style, const VornTheme& theme) { return accentWash(style.flatSurface, theme.accent); }

QBrush VornHero::accentWash(bool flat, const QColor& accent)
{
    if (flat) return heroAlpha(accent, HeroM::surfaceFlatAlpha);
    QLinearGradient gradient(0, 0, 0, 1);
    // Coordinates from 0 to 1 are relative to the filled shape, so the wash runs from its top to
    // its bottom at any size and needs no rebuild on resize.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, heroAlpha(accent, HeroM::surfaceGradientTopAlpha));
    gradient.setColorAt(1, heroAlpha(accent, HeroM::surfaceGradientBottomAlpha));
    return gradient;
}

QFont VornHero::headlineFont(const VornTheme& theme) { return heroFont(theme.fontDisplay, 34, QFont::Bold, TextStyle::largeTitle, QFont::Bold); }

QFont VornHero::subtitleFont(const VornTheme& theme) { return heroFont(theme.fontDisplay, 20, QFont::Normal, TextStyle::title3, std::nullopt); }

QFont VornHero::bodyFont(const VornTheme& theme) { return heroFont(theme.fontBody, 17, QFont::Normal, TextStyle::body, std::nullopt); }

QString VornHero::buttonGroupName() const
{
    if (props_.buttons.empty()) return {};
    // Makes the same size class test as layOut(), so the name agrees with the arrangement drawn.
    return VornHeroStyle::stacksButtons(drawnFor_.sizeClass) ? QStringLiteral("vorndoc.hero.actions.stacked") : QStringLiteral("vorndoc.hero.actions.row");
}

// Moves y down from the top padding, one part after another. It reads fonts and size class from
// drawnFor_ and the texts prepared by rebuild(), so rebuild() must have run first.
std::unique_ptr<VornDocPaintedLayout> VornHero::layOut(int width) const
{
    auto layout = std::make_unique<HeroLayout>();
    const VornTheme& theme = drawnFor_.theme;
    const VornHeroStyle resolved = style();
    const Qt::Alignment along = VornHeroAligns::horizontal(resolved.align);
    const double left = HeroM::paddingHorizontal;
    // A width smaller than the two paddings gives zero room instead of a negative one.
    const double room = std::max(0.0, width - 2 * HeroM::paddingHorizontal);
    // Where a part of `size` wide sits on the hero's one alignment, on whole points as a layout places it.
    const auto aligned = [&](double size) {
        // With room for 300 and a part 101 wide, the offset is 99, not 99.5.
        if (along & Qt::AlignHCenter) return left + std::floor((room - size) / 2);
        if (along & Qt::AlignTrailing) return left + room - size;
        return left;
    };
    double y = HeroM::paddingVertical;
    bool first = true;
    // Each part calls this before taking its position, so spacing falls between parts and never
    // above the first: three parts get two gaps.
    const auto gap = [&] {
        if (!first) y += HeroM::spacing;
        first = false;
    };
    if (image_) {
        gap();
        // The height is asked for at the truncated width, as event() does when it checks whether
        // the slot's height moved. If the two differed, that check could report a change that
        // never happened.
        const double height = slotHeight(image_, static_cast<int>(room));
        layout->image = QRectF(left, y, room, height);
        y += height;
    }
    if (resolved.showsBadge) {
        gap();
        // Measured in capitals because paintItem() draws the stored name as it is; the authored
        // case would usually measure narrower.
        const QString words = props_.badge->toUpper();
        const QFont font = badgeFont();
        const QFontMetricsF metrics(font);
        const QSizeF size(std::ceil(metrics.horizontalAdvance(words) + 2 * HeroM::badgePaddingHorizontal),
                          std::ceil(metrics.height() + 2 * HeroM::badgePaddingVertical));
        VornDocPaintedItem& badge = layout->add(Part::badge, QRectF(QPointF(aligned(size.width()), y), size));
        badge.name = words;
        y += size.height();
    }
    const QColor linkColor = palette().color(QPalette::Link);
    const auto addText = [&](Part part, const VornDocAttributedText& text, const QFont& font) {
        // The gap has to come first, since y is the origin passed to the prose. The returned
        // height then moves y to the bottom of the text.
        gap();
        y += addPaintedProse(*layout, text, font, along, linkColor, QPointF(left, y), room, static_cast<int>(part), static_cast<int>(Part::link),
                             QAccessible::StaticText);
    };
    // No style flags are needed here: rebuild() fills these optionals only for the parts the style
    // shows.
    if (headline_) addText(Part::headline, *headline_, headlineFont(theme));
    if (subtitle_) addText(Part::subtitle, *subtitle_, subtitleFont(theme));
    if (body_) addText(Part::body, *body_, bodyFont(theme));
    if (resolved.showsButtons()) {
        gap();
        y += HeroM::buttonsTopPadding;
        const VornHeroButtonLook look = VornHeroButtonLook::hero();
        std::vector<QRectF> boxes;
        boxes.reserve(props_.buttons.size());
        // Stacked buttons each take the full room, so the alignment does not affect them.
        // Otherwise they keep their own widths and wrap into aligned rows.
        if (VornHeroStyle::stacksButtons(drawnFor_.sizeClass)) {
            for (const VornHeroButton& button : props_.buttons) {
                if (!boxes.empty()) y += HeroM::buttonsSpacing;
                const double height = look.size(button.label).height();
                boxes.push_back(QRectF(left, y, room, height));
                y += height;
            }
        } else {
            // A row on the hero's alignment.
            std::vector<QSizeF> sizes;
            sizes.reserve(props_.buttons.size());
            for (const VornHeroButton& button : props_.buttons) sizes.push_back(look.size(button.label));
            // Also advances y, by reference, to the bottom of the last row.
            boxes = flowButtons(sizes, left, room, along, HeroM::buttonsSpacing, y);
        }
        // Boxes and buttons are paired by position. Both branches above yield one box per button,
        // in order.
        layout->addButtons(props_.buttons, boxes, static_cast<int>(Part::button));
    }
    // Rounded up so that a fractional text height does not cut into the bottom padding.
    layout->height = static_cast<int>(std::ceil(y + HeroM::paddingVertical));
    return layout;
}

void VornHero::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[static_cast<size_t>(index)];
    // Colours come from the current environment, not from drawnFor_, which is why event() can
    // settle for a repaint when the layout is unaffected.
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const VornTheme& theme = environment.vornTheme;
    switch (static_cast<Part>(item.part)) {
    case Part::badge:
        // Its words upper-cased and tracked, in the accent, on the theme's chip shape.
        theme.chipShape().fill(painter, item.rect, heroAlpha(theme.accent, HeroM::badgeAlpha));
        painter.setFont(badgeFont());
        painter.setPen(theme.accent);
        painter.drawText(item.rect, Qt::AlignCenter | Qt::TextSingleLine, item.name);
        break;
    default:
        // The cast holds because layOut() creates no other kind of layout.
        static_cast<const HeroLayout&>(layout).paintTextOrButton(painter, index, item.part == static_cast<int>(Part::subtitle),
                                                                 VornHeroButtonLook::hero(), environment);
        break;
    }
}

void VornHero::pressItem(const VornDocPaintedLayout& layout, qsizetype index)
{
    // A press that perform() does not take goes on to the base class.
    if (!static_cast<const HeroLayout&>(layout).perform(index)) VornDocPaintedView::pressItem(layout, index);
}

// Fills rows greedily and aligns each one separately. Widths 100, 120 and 90 with room 240 and
// spacing 10 put two buttons in the first row, which uses 230, as the third would need 330.
// Centred, the rows start 5 and 75 points in. With buttons 40 high, y grows by 90: two rows and
// one spacing, none after the last. An empty list leaves y unchanged.
std::vector<QRectF> VornHero::flowButtons(const std::vector<QSizeF>& sizes, double left, double room, Qt::Alignment along, double spacing,
                                          double& y)
{
    std::vector<QRectF> placed;
    placed.reserve(sizes.size());
    std::size_t next = 0;
    bool firstRow = true;
    while (next < sizes.size()) {
        if (!firstRow) y += spacing;
        firstRow = false;
        std::vector<QSizeF> row;
        double used = 0;
        for (std::size_t i = next; i < sizes.size(); ++i) {
            const double wanted = used + (row.empty() ? 0 : spacing) + sizes[i].width();
            // The first button of a row is accepted whatever its width. Without that, a button
            // wider than the room would leave the row empty and the outer loop would never
            // advance.
            if (!row.empty() && wanted > room) break;
            // An oversized button is narrowed to the room: 300 wide in 240 becomes 240.
            row.push_back(QSizeF(std::min(sizes[i].width(), room), sizes[i].height()));
            used = std::min(wanted, room);
        }
        // On whole points, as a layout places a row in its column.
        double x = left;
        if (along & Qt::AlignHCenter) x += std::floor((room - used) / 2);
        else if (along & Qt::AlignTrailing) x += room - used;
        double height = 0;
        for (const QSizeF& size : row) {
            placed.push_back(QRectF(QPointF(x, y), size));
            x += size.width() + spacing;
            height = std::max(height, size.height());
        }
        next += row.size();
        y += height;
    }
    return placed;
}

int VornHero::preferredWidth() const
{
    // A negative value means not yet computed; rebuild() resets it because texts, fonts and
    // buttons all feed into the result.
    if (preferredWidth_ >= 0) return preferredWidth_;
    // As wide as the widest part on one line, up to a reading width, in its padding.
    double widest = 0;
    const VornTheme& theme = drawnFor_.theme;
    const auto line = [&](const std::optional<VornDocAttributedText>& text, const QFont& font) {
        if (text) widest = std::max(widest, std::min(640.0, QFontMetricsF(font).horizontalAdvance(text->text)));
    };
    line(headline_, headlineFont(theme));
    line(subtitle_, subtitleFont(theme));
    line(body_, bodyFont(theme));
    double row = 0;
    // The buttons are summed as a single row, with spacing added from the second one on. A row of
    // 700 counts as 640.
    for (const VornHeroButton& button : props_.buttons)
        row += VornHeroButtonLook::hero().size(button.label).width() + (row > 0 ? HeroM::buttonsSpacing : 0);
    widest = std::max(widest, std::min(640.0, row));
    preferredWidth_ = static_cast<int>(std::ceil(widest + 2 * HeroM::paddingHorizontal));
    return preferredWidth_;
}

bool VornHero::event(QEvent* event)
{
    // A new theme, size class or site base: the parts are laid out again.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::ParentChange) {
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        // Only a change in theme, size class or site base can alter texts, sizes or the picture's
        // address, so anything else costs just a repaint.
        if (DrawnFor{environment.vornTheme, environment.sizeClass, environment.vornDocSiteBase} != drawnFor_) rebuild();
        else update();
    } else if (event->type() == QEvent::LayoutRequest && image_) {
        // The picture slot changed its phase (a placeholder became the picture): lay out again when its
        // height moved.
        const QRectF slot = static_cast<const HeroLayout&>(laidOut()).image;
        if (slotHeight(image_, static_cast<int>(slot.width())) != slot.height()) contentsChanged();
        placeImage();
    }
    return VornDocPaintedView::event(event);
}

void VornHero::resizeEvent(QResizeEvent* event)
{
    // The picture is placed after the base class has handled the resize, from the layout for the
    // new width.
    VornDocPaintedView::resizeEvent(event);
    placeImage();
}

// Does nothing without a picture. A fractional slot is rounded outwards to whole pixels, so the
// widget covers all of it.
void VornHero::placeImage()
{
    // Before its first resize the hero has no width of its own worth laying out at.
    if (image_ && testAttribute(Qt::WA_Resized)) image_->setGeometry(static_cast<const HeroLayout&>(laidOut()).image.toAlignedRect());
}

void VornHero::rebuild()
{
    preferredWidth_ = -1;
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    // Taken before the layout is redone, since layOut() and preferredWidth() read their fonts and
    // size class from this snapshot, and event() compares against it.
    drawnFor_ = {environment.vornTheme, environment.sizeClass, environment.vornDocSiteBase};
    const VornTheme& theme = environment.vornTheme;
    const VornHeroStyle resolved = style();
    // The ground's fill follows the theme.
    delete card_;
    card_ = vornCard(this, surface(resolved, theme));
    headline_.reset();
    subtitle_.reset();
    body_.reset();
    // The dereferences here rely on the style showing a part only when present() was true for it.
    if (resolved.showsHeadline) headline_ = attributed(*props_.headline);
    if (resolved.showsSubtitle) subtitle_ = attributed(*props_.subtitle);
    if (resolved.showsBody) body_ = attributed(props_.text);
    // An address that cannot be resolved leaves this empty, yet the slot is still created and
    // shows the placeholder.
    const std::optional<QUrl> url = resolved.showsImage ? ImageURLResolver::resolve(*props_.image, environment.vornDocSiteBase) : std::nullopt;
    if (!resolved.showsImage) {
        delete image_;
        image_ = nullptr;
    } else if (!image_ || image_->url() != url) {
        // Reached when there is no slot yet or the address changed. With the same address the
        // existing widget is kept, so changing only the headline does not start the picture over.
        delete image_;
        image_ = new VornRemoteImage(url, [](const AsyncImagePhase& phase) -> QWidget* {
            // The picture is decorative; loading, no address and a failure all keep the pale slot.
            if (phase.kind == AsyncImagePhase::Kind::success) {
                // The shape is looked up from the shown widget when asked for, not captured here,
                // so it can follow a later theme.
                auto* picture = new VornFittedPicture(phase.image, [](const QWidget* shown) { return VornDocEnvironment::of(shown).vornTheme.imageShape(); });
                picture->setObjectName(QStringLiteral("vorndoc.hero.image.picture"));
                return picture;
            }
            return new HeroImagePlaceholder;
        }, this);
        image_->setObjectName(QStringLiteral("vorndoc.hero.image"));
        // A child added to a parent that is already visible stays hidden until it is shown.
        image_->show();
    }
    // Comes before placeImage(), which would otherwise read the slot from the layout of the old
    // parts.
    contentsChanged();
    placeImage();
}

} // namespace VornDocKit
