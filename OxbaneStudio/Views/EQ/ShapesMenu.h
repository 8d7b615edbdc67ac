#pragma once
// The saved-shapes menu of the EQ editor: its title names the shape being edited when it is a saved
// shape or a starting point; choosing one applies it; "Save As…", "Rename" and "Delete" call the
// owner, which keeps the shapes as the EQ pedal's presets.
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "RuruvavOzed/Boards/EQShape.h"
#include "RuruvavOzed/Boards/PedalPreset.h"

#include <functional>
#include <vector>

namespace OxbaneStudio {

struct EQShapeActions {
    std::function<void(const std::string& name)> save;
    std::function<void(const RuruvavOzed::PedalPreset& preset, const std::string& name)> rename;
    std::function<void(const RuruvavOzed::PedalPreset& preset)> remove;
};

class ShapesMenu : public StudioMenu {
public:
    // `apply` writes a chosen shape; `shape` reads the one being edited.
    ShapesMenu(std::function<RuruvavOzed::EQShape()> shape, std::function<void(const RuruvavOzed::EQShape&)> apply,
               QWidget* parent = nullptr);
    void setPresets(std::vector<RuruvavOzed::PedalPreset> presets);
    void setActions(EQShapeActions actions) { actions_ = std::move(actions); }
    // Re-reads the shape for the title.
    void refresh();

    // The presets that read back as shapes, in saved order, with their shapes.
    static std::vector<std::pair<RuruvavOzed::PedalPreset, RuruvavOzed::EQShape>>
    saved(const std::vector<RuruvavOzed::PedalPreset>& presets);
    static QString title(const RuruvavOzed::EQShape& shape, const std::vector<RuruvavOzed::PedalPreset>& presets);

private:
    void fill(QMenu& menu);

    std::function<RuruvavOzed::EQShape()> shape_;
    std::function<void(const RuruvavOzed::EQShape&)> apply_;
    std::vector<RuruvavOzed::PedalPreset> presets_;
    EQShapeActions actions_;
};

} // namespace OxbaneStudio
