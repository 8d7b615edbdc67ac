#pragma once
// The pedals aisle: every registered pedal beside the shop's pedals not registered yet, searched,
// filtered by kind, ordered, and shown as shelves of pictures or as rows. The sort, the layout and
// the switched-off kinds are kept in the user's settings; the search is not.
#include "OxbaneStudio/Views/PedalScreens/KindFilter.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "OxbaneStudio/Views/PedalScreens/PedalsLayout.h"
#include "RuruvavOzed/Boards/PedalShelf.h"
#include "RuruvavOzed/Shop/Shop.h"

#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace OxbaneStudio {

class EffectsRack;
class InterfacePanel;
class StudioPicker;
class StudioText;

class PedalPicker : public QWidget {
public:
    static constexpr const char* sortKey = "pedalPickerSort";
    static constexpr const char* layoutKey = "pedalPickerLayout";
    static constexpr const char* kindsOffKey = "pedalPickerKindsOff";

    PedalPicker(EffectsRack& rack, std::vector<RuruvavOzed::ShopPedal> catalog, QWidget* parent = nullptr);

    // What one redraw shows, from the registry, the catalog, the filter, the search and the sort.
    struct Lists {
        std::vector<RuruvavOzed::Pedal> visible;                     // after the kind filter
        std::vector<RuruvavOzed::ShopPedal> visibleCatalog;          // after the kind filter
        std::vector<RuruvavOzed::PedalShelf::Group> groups;          // and the search
        std::vector<RuruvavOzed::Shop::Group> catalogGroups;         // and the search
        std::vector<RuruvavOzed::ShopPedal> matchingCatalog;
        std::vector<RuruvavOzed::PedalKind> chipKinds;
    };
    static Lists lists(const std::vector<RuruvavOzed::Pedal>& registered, const std::vector<RuruvavOzed::ShopPedal>& catalog,
                       const KindFilter& filter, const QString& search, RuruvavOzed::PedalSort sort);
    static ShelfItem shelfItem(const RuruvavOzed::Pedal& pedal, const EffectsRack& rack);
    static std::vector<Shelf> shelfGroups(const Lists& lists, RuruvavOzed::PedalSort sort, const EffectsRack& rack);
    static RuruvavOzed::PedalSort storedSort();
    static KindFilter storedFilter();
    static PedalsLayout storedLayout();

    void setCatalog(std::vector<RuruvavOzed::ShopPedal> catalog);
    QLineEdit* searchField() const { return search_; }
    StudioPicker* sortPicker() const { return sort_; }
    PedalsLayoutSwitch* layoutSwitch() const { return layoutSwitch_; }
    KindFilterChips* kindChips() const { return chips_; }
    QString headerText() const;
    QString catalogText() const;
    QString boardLine() const;
    // The content area's text when it shows one ("Nothing registered yet." …), else empty.
    QString emptyText() const;
    QWidget* content() const { return content_; }

    // Computes everything again and redraws.
    void refresh();

private:
    QWidget* rows(const Lists& lists);

    EffectsRack& rack_;
    std::vector<RuruvavOzed::ShopPedal> catalog_;
    QLineEdit* search_;
    StudioPicker* sort_;
    PedalsLayoutSwitch* layoutSwitch_;
    KindFilterChips* chips_;
    StudioText* header_;
    StudioText* catalogHeader_;
    StudioText* board_;
    InterfacePanel* area_;
    QWidget* content_ = nullptr;
    StudioText* empty_ = nullptr;
};

}  // namespace OxbaneStudio
