/*
 * Turns the document's tab records into panels for VornTabs, which does the drawing and the
 * switching. The records are kept beside the panels because panels hold builder functions, so a
 * redraw is recognised by comparing records.
 */
#include "VornDocKit/Blocks/Tabs/TabsBlockView.h"

#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHash>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

// The base is constructed before tabs_, so drawn() reads the records before they are moved away.
TabsBlockView::TabsBlockView(std::vector<VorndocRender::NativeTabPanel> tabs, QWidget* parent)
    : VornTabs({drawn(tabs), 0}, parent), tabs_(std::move(tabs))
{
}

void TabsBlockView::setInputs(std::vector<VorndocRender::NativeTabPanel> tabs)
{
    // Equal records must stop here, since setProps() rebuilds the strip and the card and drops the
    // contents already built.
    if (tabs == tabs_) return;
    tabs_ = std::move(tabs);
    // The seed is 0 each time, so setProps() sees no new seed and leaves the reader's tab
    // selected.
    setProps({drawn(tabs_), 0});
}

std::vector<VornTabPanel> TabsBlockView::drawn(const std::vector<VorndocRender::NativeTabPanel>& tabs)
{
    QHash<QString, int> seen;
    std::vector<VornTabPanel> panels;
    panels.reserve(tabs.size());
    for (const auto& tab : tabs) {
        // Labels A, B, A get the ordinals 0, 0, 1, which keeps the two A panels apart.
        const int ordinal = seen.value(tab.label, 0);
        seen.insert(tab.label, ordinal + 1);
        // The text is copied into the builder, which may run only when its tab is first opened,
        // after these records are gone.
        panels.push_back(VornTabPanel::make(tab.label, ordinal,
                                            [content = tab.content](QWidget* parent) { return panelBody(content, parent); }));
    }
    return panels;
}

QWidget* TabsBlockView::panelBody(const QString& content, QWidget* parent)
{
    return new VornDocProseText(VornDocProseText::reflowedInline(content),
                                {VornDocTypography::body(), VornDocProseText::Ink::primary, VornTabsMetrics::bodyLineSpacing, true},
                                parent);
}

void TabsBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::tabs,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new TabsBlockView(parsed.get_if<block::Tabs>()->tabs, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<TabsBlockView*>(view)->setInputs(parsed.get_if<block::Tabs>()->tabs);
                  }});
}

} // namespace VornDocKit
