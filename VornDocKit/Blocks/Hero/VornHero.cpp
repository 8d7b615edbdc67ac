#include "VornDocKit/Blocks/Hero/VornHero.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/VornFittedPicture.h"
#include "VornDocKit/Images/VornRemoteImage.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocPressable.h"
#include "VornDocKit/VornCardBackground.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QBoxLayout>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace HeroM = VornHeroMetrics;

namespace {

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
    VornDocFonts::registerBundledFonts();
    return VornDocFonts::font(stack, size, weight);
}

// The badge: its words upper-cased and tracked, in the accent, on the theme's chip shape.
class HeroBadge final : public QWidget {
public:
    HeroBadge(const QString& words, QWidget* parent) : QWidget(parent), words_(words.toUpper())
    {
        setObjectName(QStringLiteral("vorndoc.hero.badge"));
        font_ = textStyleFont(TextStyle::caption, QFont::DemiBold);
        font_.setLetterSpacing(QFont::AbsoluteSpacing, HeroM::badgeTracking);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font_);
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(words_) + 2 * HeroM::badgePaddingHorizontal)),
                static_cast<int>(std::ceil(metrics.height() + 2 * HeroM::badgePaddingVertical))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        theme.chipShape().fill(painter, QRectF(rect()), heroAlpha(theme.accent, HeroM::badgeAlpha));
        painter.setFont(font_);
        painter.setPen(theme.accent);
        painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, words_);
    }

private:
    QString words_;
    QFont font_;
};

// The picture slot's stand-in while there is no picture: a pale block of the secondary ink.
class HeroImagePlaceholder final : public QWidget {
public:
    HeroImagePlaceholder()
    {
        setObjectName(QStringLiteral("vorndoc.hero.image.placeholder"));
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

// --- one button ---

VornHeroButtonView::Look VornHeroButtonView::heroLook()
{
    return {textStyleFont(TextStyle::body, QFont::DemiBold), HeroM::buttonPaddingHorizontal, HeroM::buttonPaddingVertical};
}

VornHeroButtonView::VornHeroButtonView(VornHeroButton button, bool fullWidth, Look look, bool withHand, QWidget* parent)
    : QWidget(parent), button_(std::move(button)), fullWidth_(fullWidth), look_(std::move(look))
{
    install();
    setObjectName(QStringLiteral("vorndoc.hero.button"));
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Every button keeps the hand and its press, an inert link's included: the adapter decides what it does.
    new VornDocPressable(
        this,
        [action = button_.action] {
            if (action) action();
        },
        withHand);
}

QSize VornHeroButtonView::sizeHint() const
{
    const QFontMetricsF metrics(look_.font);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(button_.label) + 2 * look_.paddingHorizontal)),
            static_cast<int>(std::ceil(metrics.height() + 2 * look_.paddingVertical))};
}

QSize VornHeroButtonView::minimumSizeHint() const { return fullWidth_ ? QSize(0, sizeHint().height()) : sizeHint(); }

qreal VornHeroButtonView::outlineWidth(const VornTheme& theme) { return std::max<qreal>(theme.borderW, HeroM::buttonStrokeWidth); }

void VornHeroButtonView::paintEvent(QPaintEvent*)
{
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Platform::ViewKit::Shape shape = theme.buttonShape();
    if (button_.isPrimary) {
        shape.fill(painter, QRectF(rect()), theme.accent);
        painter.setPen(theme.onAccent);
    } else {
        const qreal line = outlineWidth(theme);
        painter.setPen(QPen(theme.accent, line));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape.path(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2)));
        painter.setPen(theme.accent);
    }
    painter.setFont(look_.font);
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, button_.label);
}

// --- the hero ---

VornHero::VornHero(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.hero"));
    install();
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(static_cast<int>(HeroM::paddingHorizontal), static_cast<int>(HeroM::paddingVertical),
                                static_cast<int>(HeroM::paddingHorizontal), static_cast<int>(HeroM::paddingVertical));
    column_->setSpacing(static_cast<int>(HeroM::spacing));
    rebuild();
    followScheme(this);
}

void VornHero::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

bool VornHero::present(const std::optional<QString>& text) { return text && !text->isEmpty(); }

bool VornHero::hasBody(const QString& text)
{
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return true;
    return false;
}

VornHeroStyle VornHero::style() const
{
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
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, heroAlpha(accent, HeroM::surfaceGradientTopAlpha));
    gradient.setColorAt(1, heroAlpha(accent, HeroM::surfaceGradientBottomAlpha));
    return gradient;
}

QFont VornHero::headlineFont(const VornTheme& theme) { return heroFont(theme.fontDisplay, 34, QFont::Bold, TextStyle::largeTitle, QFont::Bold); }

QFont VornHero::subtitleFont(const VornTheme& theme) { return heroFont(theme.fontDisplay, 20, QFont::Normal, TextStyle::title3, std::nullopt); }

QFont VornHero::bodyFont(const VornTheme& theme) { return heroFont(theme.fontBody, 17, QFont::Normal, TextStyle::body, std::nullopt); }

QList<VornHeroButtonView*> VornHero::buttonViews() const
{
    QList<VornHeroButtonView*> views;
    if (!group_) return views;
    for (int i = 0; i < group_->layout()->count(); ++i)
        if (auto* view = dynamic_cast<VornHeroButtonView*>(group_->layout()->itemAt(i)->widget())) views << view;
    return views;
}

bool VornHero::event(QEvent* event)
{
    // A new theme, size class or site base: the parts are laid out again.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::ParentChange) {
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        if (DrawnFor{environment.vornTheme, environment.sizeClass, environment.vornDocSiteBase} != drawnFor_) rebuild();
    }
    return QWidget::event(event);
}

void VornHero::rebuild()
{
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    image_ = nullptr;
    badge_ = group_ = nullptr;
    headline_ = subtitle_ = body_ = nullptr;
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    drawnFor_ = {environment.vornTheme, environment.sizeClass, environment.vornDocSiteBase};
    const VornTheme& theme = environment.vornTheme;
    const VornHeroStyle resolved = style();
    // The ground's fill follows the theme.
    delete card_;
    card_ = vornCard(this, surface(resolved, theme));
    const Qt::Alignment along = VornHeroAligns::horizontal(resolved.align);

    if (resolved.showsImage) {
        image_ = new VornRemoteImage(ImageURLResolver::resolve(*props_.image, environment.vornDocSiteBase), [](const AsyncImagePhase& phase) -> QWidget* {
            // The picture is decorative; loading, no address and a failure all keep the pale slot.
            if (phase.kind == AsyncImagePhase::Kind::success) {
                auto* picture = new VornFittedPicture(phase.image, [](const QWidget* shown) { return VornDocEnvironment::of(shown).vornTheme.imageShape(); });
                picture->setObjectName(QStringLiteral("vorndoc.hero.image.picture"));
                return picture;
            }
            return new HeroImagePlaceholder;
        });
        image_->setObjectName(QStringLiteral("vorndoc.hero.image"));
        image_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        column_->addWidget(image_);
    }
    if (resolved.showsBadge) {
        badge_ = new HeroBadge(*props_.badge, this);
        column_->addWidget(badge_, 0, along);
    }
    const auto addText = [&](const QString& text, const QFont& font, VornDocProseText::Ink ink, const char* name) {
        auto* prose = new VornDocProseText(attributed(text), {font, ink, 0, false, along}, this);
        prose->setObjectName(QString::fromLatin1(name));
        column_->addWidget(prose);
        return prose;
    };
    if (resolved.showsHeadline) headline_ = addText(*props_.headline, headlineFont(theme), VornDocProseText::Ink::primary, "vorndoc.hero.headline");
    if (resolved.showsSubtitle) subtitle_ = addText(*props_.subtitle, subtitleFont(theme), VornDocProseText::Ink::secondary, "vorndoc.hero.subtitle");
    if (resolved.showsBody) body_ = addText(props_.text, bodyFont(theme), VornDocProseText::Ink::primary, "vorndoc.hero.body");
    if (resolved.showsButtons()) {
        const bool stacked = VornHeroStyle::stacksButtons(environment.sizeClass);
        group_ = new QWidget(this);
        group_->setObjectName(stacked ? QStringLiteral("vorndoc.hero.actions.stacked") : QStringLiteral("vorndoc.hero.actions.row"));
        auto* line = new QBoxLayout(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, group_);
        line->setContentsMargins(0, static_cast<int>(HeroM::buttonsTopPadding), 0, 0);
        line->setSpacing(static_cast<int>(HeroM::buttonsSpacing));
        // Keyed by position: two buttons of one label both show, in order.
        for (const VornHeroButton& button : props_.buttons) line->addWidget(new VornHeroButtonView(button, stacked, VornHeroButtonView::heroLook(), true, group_));
        if (stacked) column_->addWidget(group_);
        else column_->addWidget(group_, 0, along);
    }
    applyScheme(this);
    updateGeometry();
}

} // namespace VornDocKit
