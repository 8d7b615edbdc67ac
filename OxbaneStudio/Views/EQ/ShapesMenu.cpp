/*
 * Builds the menu of saved shapes and starting points, and works out the title that names the
 * shape being edited. The current shape is read through one callback and a choice is written
 * through another, so the menu holds the list of presets but no shape of its own. After each
 * choice the title is worked out again from the shape read back. Saving, renaming and deleting go
 * out through the actions, and their outcome comes back through setPresets.
 */
#include "OxbaneStudio/Views/EQ/ShapesMenu.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"

#include <QMenu>

namespace OxbaneStudio {

using RuruvavOzed::EQShape;
using RuruvavOzed::PedalPreset;

ShapesMenu::ShapesMenu(std::function<EQShape()> shape, std::function<void(const EQShape&)> apply, QWidget* parent)
    : StudioMenu({}, 150, parent), shape_(std::move(shape)), apply_(std::move(apply)) {
    setObjectName(QStringLiteral("EQShapes"));
    setAccessibleName(QStringLiteral("EQ shapes"));
    setContent([this](QMenu& menu) { fill(menu); });
    // Calls `shape` right here, so it must already be able to answer while the menu is being
    // built.
    refresh();
}

void ShapesMenu::setPresets(std::vector<PedalPreset> presets) {
    presets_ = std::move(presets);
    refresh();
}

void ShapesMenu::refresh() { setValue(title(shape_(), presets_)); }

std::vector<std::pair<PedalPreset, EQShape>> ShapesMenu::saved(const std::vector<PedalPreset>& presets) {
    std::vector<std::pair<PedalPreset, EQShape>> list;
    // A preset whose values don't read back as a shape is left out, so it neither names the title
    // nor appears in the menu, not even under Rename or Delete.
    for (const PedalPreset& preset : presets)
        if (auto shape = EQShape::fromValues(preset.values)) list.emplace_back(preset, std::move(*shape));
    return list;
}

QString ShapesMenu::title(const EQShape& shape, const std::vector<PedalPreset>& presets) {
    // Saved shapes are kept as the unit's 32-bit values: compared at that precision, a shape just
    // saved is named at once.
    const auto values = shape.values();
    // Saved shapes go before the starting points: a starting point saved under the user's own name
    // shows that name. Of two presets with equal values the first in the list wins.
    for (const auto& [preset, saved] : saved(presets))
        if (saved.values() == values) return QString::fromStdString(preset.name);
    for (const auto& [name, starter] : EQShape::starters())
        if (starter == shape) return QString::fromStdString(name);
    return shape.isFlat() ? QStringLiteral("Shapes") : QStringLiteral("Shapes — unsaved");
}

void ShapesMenu::fill(QMenu& menu) {
    const auto mine = saved(presets_);
    if (!mine.empty()) {
        menu.addSection(QStringLiteral("My shapes"));
        for (const auto& [preset, shape] : mine)
            connect(menu.addAction(QString::fromStdString(preset.name)), &QAction::triggered, this,
                    [this, shape = shape] {
                        apply_(shape);
                        // After apply_, since the title is made from what shape_() then returns.
                        refresh();
                    });
    }
    menu.addSection(QStringLiteral("Starting points"));
    for (const auto& [name, shape] : EQShape::starters())
        connect(menu.addAction(QString::fromStdString(name)), &QAction::triggered, this, [this, shape = shape] {
            apply_(shape);
            refresh();
        });
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Save As…")), &QAction::triggered, this, [this] {
        const auto name = EffectsRack::ask("Save EQ shape", "A name for this shape. It can be applied to any track.", "");
        // Without a name nothing is saved. The action is tested too, as it stays empty until
        // setActions is called, and calling an empty std::function throws.
        if (name && actions_.save) actions_.save(*name);
    });
    if (mine.empty()) return;
    QMenu* rename = menu.addMenu(QStringLiteral("Rename"));
    QMenu* remove = menu.addMenu(QStringLiteral("Delete"));
    for (const auto& entry : mine) {
        // A copy for the two handlers below, which outlive the list they are made from.
        const PedalPreset preset = entry.first;
        connect(rename->addAction(QString::fromStdString(preset.name)), &QAction::triggered, this, [this, preset] {
            const auto name = EffectsRack::ask("Rename EQ shape", "", preset.name);
            if (name && actions_.rename) actions_.rename(preset, *name);
        });
        connect(remove->addAction(QString::fromStdString(preset.name)), &QAction::triggered, this, [this, preset] {
            if (actions_.remove) actions_.remove(preset);
        });
    }
}

} // namespace OxbaneStudio
