#pragma once
// The `::editor` block as a document draws it: the parsed source, language and preview flag handed to the
// card unchanged.
#include "VornDocKit/Blocks/EditorMount/VornEditorMount.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class EditorMountBlockView : public QWidget {
    Q_OBJECT
public:
    explicit EditorMountBlockView(VornEditorMount::Props props, QWidget* parent = nullptr);

    static VornEditorMount::Props props(const VorndocRender::block::Editor& payload)
    {
        return {payload.source, payload.lang, payload.preview};
    }

    void setInputs(VornEditorMount::Props props) { card_->setProps(std::move(props)); }
    VornEditorMount* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornEditorMount* card_;
};

} // namespace VornDocKit
