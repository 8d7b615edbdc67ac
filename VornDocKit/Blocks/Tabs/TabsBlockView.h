#pragma once
// The `::tabs` block as a document draws it: one panel per `## Label` heading, each panel's lines drawn
// as one flowing paragraph of inline Markdown. A document always opens on its first tab; the reader's
// switch stays while the document is drawn again with the same panels.
#include "VornDocKit/Blocks/Tabs/VornTabs.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class TabsBlockView : public VornTabs {
    Q_OBJECT
public:
    explicit TabsBlockView(std::vector<VorndocRender::NativeTabPanel> tabs, QWidget* parent = nullptr);
    void setInputs(std::vector<VorndocRender::NativeTabPanel> tabs);

    // One panel per record, in order, keyed by its label and the ordinal of that label's repeat.
    static std::vector<VornTabPanel> drawn(const std::vector<VorndocRender::NativeTabPanel>& tabs);
    // Hard-wrapped lines joined, read as inline Markdown, in the body font with 3-point line spacing,
    // selectable, wrapping at the card's width.
    static QWidget* panelBody(const QString& content, QWidget* parent);

    static void registerIn(BlockRegistry& registry);

private:
    std::vector<VorndocRender::NativeTabPanel> tabs_;
};

} // namespace VornDocKit
