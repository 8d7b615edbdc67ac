#pragma once
// The `::filter-bar` block as a document draws it: its fields and target as parsed, and no callback, so
// a choice is a preview recorded on its pill. Drawn again with the same fields, the choices stay.
#include "VornDocKit/Blocks/FilterBar/VornFilterBar.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class FilterBarBlockView : public VornFilterBar {
    Q_OBJECT
public:
    FilterBarBlockView(const QString& targetSelector, const std::vector<VorndocRender::NativeFilterField>& fields,
                       QWidget* parent = nullptr);
    void setInputs(const QString& targetSelector, const std::vector<VorndocRender::NativeFilterField>& fields);

    // One for one, in order, nothing changed.
    static std::vector<VornFilterField> fields(const std::vector<VorndocRender::NativeFilterField>& fields);
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
