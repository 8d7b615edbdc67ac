#include "VornDocKit/Blocks/Banner/VornBanner.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornCardBackground.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QBoxLayout>
#include <QEvent>

namespace VornDocKit {

namespace BannerM = VornBannerMetrics;

VornBanner::VornBanner(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.banner"));
    install();
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(static_cast<int>(BannerM::paddingHorizontal), static_cast<int>(BannerM::paddingVertical),
                                static_cast<int>(BannerM::paddingHorizontal), static_cast<int>(BannerM::paddingVertical));
    column_->setSpacing(static_cast<int>(BannerM::spacing));
    rebuild();
    followScheme(this);
}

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

VornHeroButtonView::Look VornBanner::buttonLook()
{
    return {textStyleFont(TextStyle::subheadline, QFont::DemiBold), BannerM::buttonPaddingHorizontal, BannerM::buttonPaddingVertical};
}

QString VornBanner::accessibleLabel() const
{
    QStringList words;
    const VornBannerStyle resolved = style();
    if (resolved.showsHeadline) words << *props_.headline;
    if (subtitle_) words << subtitle_->plainText();
    if (body_) words << body_->plainText();
    return words.join(QStringLiteral(", "));
}

bool VornBanner::showsHand(int index) const
{
    return index >= 0 && index < static_cast<int>(hands_.size()) && hands_[static_cast<size_t>(index)]->pushed();
}

void VornBanner::setHovered(std::optional<int> index)
{
    hovered_ = index;
    for (size_t i = 0; i < hands_.size(); ++i) hands_[i]->setWanted(hovered_ == static_cast<int>(i));
}

bool VornBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        for (size_t i = 0; i < buttonViews_.size(); ++i) {
            if (buttonViews_[i] != watched) continue;
            const int index = static_cast<int>(i);
            // A leave that arrives after the next button's enter leaves the newer button hovered.
            if (event->type() == QEvent::Enter) setHovered(index);
            else if (hovered_ == index) setHovered(std::nullopt);
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool VornBanner::event(QEvent* event)
{
    // A new theme brings a new ground and may flatten it.
    if ((event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::ParentChange) &&
        VornDocEnvironment::of(this).vornTheme != drawnFor_)
        rebuild();
    return QWidget::event(event);
}

void VornBanner::rebuild()
{
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    headline_ = nullptr;
    subtitle_ = body_ = nullptr;
    row_ = nullptr;
    buttonViews_.clear();
    hands_.clear();
    hovered_.reset();
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    drawnFor_ = environment.vornTheme;
    const VornBannerStyle resolved = style();
    delete card_;
    card_ = vornCard(this, VornHero::accentWash(resolved.flatSurface, environment.vornTheme.accent));

    if (resolved.showsHeadline) {
        // The headline is plain words: Markdown marks show as written.
        auto* headline = new VornDocProseText({*props_.headline, {}}, {textStyleFont(TextStyle::title2, QFont::Bold), VornDocProseText::Ink::primary}, this);
        headline->setObjectName(QStringLiteral("vorndoc.banner.headline"));
        column_->addWidget(headline);
        headline_ = headline;
    }
    if (resolved.showsSubtitle) {
        subtitle_ = new VornDocProseText(attributed(*props_.subtitle), {textStyleFont(TextStyle::subheadline), VornDocProseText::Ink::secondary}, this);
        subtitle_->setObjectName(QStringLiteral("vorndoc.banner.subtitle"));
        column_->addWidget(subtitle_);
    }
    if (resolved.showsBody) {
        body_ = new VornDocProseText(attributed(props_.text), {textStyleFont(TextStyle::callout), VornDocProseText::Ink::primary}, this);
        body_->setObjectName(QStringLiteral("vorndoc.banner.body"));
        column_->addWidget(body_);
    }
    if (resolved.showsButtons()) {
        row_ = new QWidget(this);
        row_->setObjectName(QStringLiteral("vorndoc.banner.buttons"));
        auto* line = new QHBoxLayout(row_);
        line->setContentsMargins(0, static_cast<int>(BannerM::buttonsTopPadding), 0, 0);
        line->setSpacing(static_cast<int>(BannerM::buttonsSpacing));
        // Keyed by position; the band drives each button's hand from the one hovered index.
        for (const VornHeroButton& button : props_.buttons) {
            auto* view = new VornHeroButtonView(button, false, buttonLook(), false, row_);
            view->installEventFilter(this);
            hands_.push_back(new VornPointingHand(view));
            buttonViews_.push_back(view);
            line->addWidget(view);
        }
        line->addStretch(1);
        column_->addWidget(row_);
    }
    applyScheme(this);
    updateGeometry();
}

} // namespace VornDocKit
