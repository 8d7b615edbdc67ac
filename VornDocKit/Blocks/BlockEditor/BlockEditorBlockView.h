#pragma once
// The `::block-editor` block as a document draws it: its source handed to the mount unchanged.
#include "VornDocKit/Blocks/BlockEditor/VornBlockEditor.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class BlockEditorBlockView : public VornBlockEditor {
    Q_OBJECT
public:
    explicit BlockEditorBlockView(Props props, QWidget* parent = nullptr) : VornBlockEditor(std::move(props), parent) {}

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
