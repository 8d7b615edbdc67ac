/*
 * Turns a cta record into pill props and keeps the last record, so that an unchanged re-parse
 * stops early.
 */
#include "VornDocKit/Blocks/Cta/CtaBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

CtaBlockView::CtaBlockView(const block::Cta& cta, QWidget* parent) : VornCta(propsOf(cta), parent), native_(cta) {}

void CtaBlockView::setInputs(const block::Cta& cta)
{
    // Records are compared because Props holds a std::function, which has no equality.
    if (cta == native_) return;
    native_ = cta;
    setProps(propsOf(cta));
}

// The action captures its own copy of the href, so it does not depend on the record's lifetime.
VornCta::Props CtaBlockView::propsOf(const block::Cta& cta)
{
    // The action is always there: an inert href still draws a pill that wears the hand and does nothing.
    return {cta.label, cta.primary, VornCta::defaultIcon, hint(cta.href), [href = cta.href] { VornDocHrefActivation::activate(href); }};
}

void CtaBlockView::registerIn(BlockRegistry& registry)
{
    // The updater's cast relies on the view coming from the builder beside it, and both need a
    // parsed block that holds a Cta.
    registry.add(block::Cta::kCase,
                 {[](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new CtaBlockView(*parsed.get_if<block::Cta>(), parent);
                  },
                  [](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<CtaBlockView*>(view)->setInputs(*parsed.get_if<block::Cta>());
                  }});
}

} // namespace VornDocKit
