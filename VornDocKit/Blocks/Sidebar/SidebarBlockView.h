#pragma once
// The `::sidebar` block in its four looks: the card a document draws, and the three columns an app shell
// asks for (a plain scrolling column, and the Mac navigation column wide or as a rail). Each draws its
// children through the dispatcher one level deeper; only the card caps, folds and decides its gate.
#include "VornDocKit/Blocks/Sidebar/VornSidebar.h"
#include "VornDocKit/Renderer/BlockChildList.h"
#include "VornDocKit/Renderer/BlockViewArguments.h"

#include <memory>

class QScrollArea;

namespace VornDocKit {

class SidebarBlockView : public QWidget {
    Q_OBJECT
public:
    SidebarBlockView(const SidebarBlockViewArguments& arguments, const VornDocEnvironment& environment,
                     const BlockRegistry& registry = BlockRegistry::shared(), QWidget* parent = nullptr);
    ~SidebarBlockView() override;

    void setInputs(const SidebarBlockViewArguments& arguments, const VornDocEnvironment& environment);

    struct MacPartition {
        std::optional<VorndocRender::NativeBlock> wordmark;
        std::vector<VorndocRender::NativeBlock> surfaceRows;
        bool hasSeparator = false;
        std::vector<VorndocRender::NativeBlock> hubRows;
        friend bool operator==(const MacPartition&, const MacPartition&) = default;
    };
    static MacPartition macPartition(const std::vector<VorndocRender::NativeBlock>& children);
    // The wordmark's words: the first item of kind exactly "text", its value, else its label; none for
    // anything but a toolbar.
    static std::optional<QString> macWordmarkText(const std::optional<VorndocRender::NativeBlock>& block);

    VornSidebarDisplayMode displayMode() const { return mode_; }
    // The card (card mode only).
    VornSidebar* sidebar() const { return sidebar_; }
    QScrollArea* chromeScroll() const { return scroll_; }
    // The Mac column's parts (Mac modes only).
    QWidget* macColumn() const { return mac_; }
    QWidget* macWordmark() const { return wordmark_; }
    QWidget* macSeparator() const { return separator_; }
    const VornDocGateDecision& decision() const { return decision_; }

    static constexpr double macWideWidth = 240;
    static constexpr double macRailWidth = 68;

    static void registerIn(BlockRegistry& registry);

private:
    void build(VornSidebarDisplayMode mode);

    const BlockRegistry& registry_;
    VornSidebarDisplayMode mode_;
    bool built_ = false;
    VornSidebar* sidebar_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* mac_ = nullptr;
    QWidget* wordmark_ = nullptr;
    QWidget* separator_ = nullptr;
    std::unique_ptr<BlockChildList> list_;
    std::unique_ptr<BlockChildList> hub_;
    VornDocGateDecision decision_;
};

} // namespace VornDocKit
