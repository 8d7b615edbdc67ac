#pragma once
// The `::summary` block as a document draws it: its body text handed to the card unchanged.
#include "VornDocKit/Blocks/Summary/VornSummary.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class SummaryBlockView : public VornSummary {
    Q_OBJECT
public:
    explicit SummaryBlockView(Props props, QWidget* parent = nullptr) : VornSummary(std::move(props), parent) {}

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
