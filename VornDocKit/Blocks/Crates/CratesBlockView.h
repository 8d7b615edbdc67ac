#pragma once
// The `::crates` block as a document draws it: each parsed entry's name, source and feature text,
// untouched; dropping and splitting are the card's.
#include "VornDocKit/Blocks/Crates/VornCrates.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class CratesBlockView : public VornCrates {
    Q_OBJECT
public:
    explicit CratesBlockView(VornCrates::Props props, QWidget* parent = nullptr);

    static VornCrateEntry entry(const VorndocRender::NativeCrateEntry& entry) { return {entry.name, entry.source, entry.features}; }
    static QList<VornCrateEntry> entries(const std::vector<VorndocRender::NativeCrateEntry>& entries)
    {
        QList<VornCrateEntry> mapped;
        mapped.reserve(qsizetype(entries.size()));
        for (const auto& one : entries) mapped.append(entry(one));
        return mapped;
    }
    static VornCrates::Props props(const VorndocRender::block::Crates& payload) { return {entries(payload.entries)}; }

    void setInputs(VornCrates::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornCrates* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
