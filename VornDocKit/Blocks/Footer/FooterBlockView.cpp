/*
 * Shows a parsed footer block through the VornFooter widget. propsOf() converts the parsed data
 * into widget props, turning each href into a callback that activates it, and serves both
 * construction and later updates. The registry entry holds the two ways in: one callable creates
 * the view, the other passes new parsed data to setInputs().
 */
#include "VornDocKit/Blocks/Footer/FooterBlockView.h"

#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

FooterBlockView::FooterBlockView(const block::Footer& footer, QWidget* parent) : VornFooter(propsOf(footer), parent), native_(footer) {}

void FooterBlockView::setInputs(const block::Footer& footer)
{
    // Compares the parsed form because the props carry closures, which have no equality. Equal
    // input leaves the current props in place.
    if (footer == native_) return;
    native_ = footer;
    setProps(propsOf(footer));
}

QList<VornFooterSectionModel> FooterBlockView::footerSections(const std::vector<VorndocRender::NativeFooterSection>& sections)
{
    QList<VornFooterSectionModel> made;
    made.reserve(static_cast<qsizetype>(sections.size()));
    for (const auto& section : sections) {
        VornFooterSectionModel model{section.heading, {}};
        model.links.reserve(static_cast<qsizetype>(section.links.size()));
        // Each closure copies its href, so a link still works after the parsed block is gone.
        for (const auto& item : section.links)
            model.links << VornFooterLink{item.label, item.icon, [href = item.href] { VornDocHrefActivation::activate(href); }};
        made << std::move(model);
    }
    return made;
}

QList<VornSocialLink> FooterBlockView::socialLinks(const std::vector<VorndocRender::NativeSocialLink>& social)
{
    QList<VornSocialLink> made;
    made.reserve(static_cast<qsizetype>(social.size()));
    for (const auto& link : social) made << VornSocialLink{link.platform, [href = link.href] { VornDocHrefActivation::activate(href); }};
    return made;
}

VornFooter::Props FooterBlockView::propsOf(const block::Footer& footer)
{
    return {footer.copyright, footerSections(footer.sections), socialLinks(footer.social)};
}

void FooterBlockView::registerIn(BlockRegistry& registry)
{
    // Both callables dereference get_if directly, so they must only receive a block that holds a
    // Footer, which is why they are registered under its kCase. The update also casts without a
    // check and needs a view made by the first callable.
    registry.add(block::Footer::kCase,
                 {[](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new FooterBlockView(*parsed.get_if<block::Footer>(), parent);
                  },
                  [](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<FooterBlockView*>(view)->setInputs(*parsed.get_if<block::Footer>());
                  }});
}

} // namespace VornDocKit
