#pragma once
// The Mix section: a header (title, master summary, the ride-lanes toggle, the rides switch and the
// export button) over one row of strips (tracks, drum bus, the two returns, master) and, when opened,
// the ride lanes. With the lanes open in a short window the column scrolls instead.
#include <QWidget>

#include <cstdint>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace OxbaneStudio {

class AppModel;
class LiveState;
class RideLanes;
class StudioText;
class ToggleChip;

class MixView : public QWidget {
public:
    static constexpr const char* ridesOpenKey = "mixRidesOpen";
    static constexpr int compactBelow = 620;
    static constexpr int compactStrips = 330;
    static constexpr int compactLanes = 200;
    static constexpr int lanesHeight = 220;

    MixView(AppModel& model, QWidget* parent = nullptr);

    bool ridesOpen() const;
    bool compact() const { return compact_; }
    static bool isCompact(bool ridesOpen, int height) { return ridesOpen && height < compactBelow; }
    QString rideToggleText() const;

    ToggleChip* rideToggle() const { return toggle_; }
    ToggleChip* ridesSwitch() const { return switch_; }
    StudioText* masterSummary() const { return summary_; }
    QScrollArea* stripScroll() const { return stripScroll_; }
    QWidget* stripRow() const { return row_; }
    RideLanes* lanes() const { return lanes_; }
    QWidget* area() const { return area_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void rebuildStrips(const std::vector<std::int64_t>& ids);
    void showLanes(bool open);
    void layArea();

    AppModel& model_;
    LiveState& live_;
    StudioText* summary_;
    ToggleChip* toggle_;
    ToggleChip* switch_;
    QWidget* area_;
    QScrollArea* column_;
    QWidget* content_;
    QScrollArea* stripScroll_;
    QWidget* row_;
    QHBoxLayout* rowLayout_;
    QWidget* lanesRule_;
    RideLanes* lanes_ = nullptr;
    std::vector<std::int64_t> builtIds_;
    bool built_ = false;
    bool compact_ = false;
};

}  // namespace OxbaneStudio
