#pragma once
// The `::stats` block as a document draws it: the stat row of its items, or, under the dorIdu reading
// look when the first item is a band head, the Mac stat band of the items after it. The choice follows
// the reading style whenever the environment changes.
#include "VornDocKit/Blocks/Stats/VornStats.h"
#include "VornDocKit/Renderer/HostValues.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QWidget>

#include <vector>

namespace VornDocKit {

class BlockRegistry;
class MacStatBandView;

class StatsBlockView : public QWidget {
    Q_OBJECT
public:
    explicit StatsBlockView(std::vector<VorndocRender::NativeStatItem> items, QWidget* parent = nullptr);

    static QList<VornStatItem> tiles(const std::vector<VorndocRender::NativeStatItem>& items);
    void setItems(std::vector<VorndocRender::NativeStatItem> items);
    // The one drawn now.
    VornStats* stats() const { return stats_; }
    MacStatBandView* band() const { return band_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static void registerIn(BlockRegistry& registry);

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    std::vector<VorndocRender::NativeStatItem> items_;
    VornDocReadingStyle drawnFor_ = VornDocReadingStyle::standard;
    VornStats* stats_ = nullptr;
    MacStatBandView* band_ = nullptr;
};

} // namespace VornDocKit
