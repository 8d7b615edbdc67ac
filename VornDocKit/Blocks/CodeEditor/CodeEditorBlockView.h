#pragma once
// The `::code-editor` block as a document draws it: the parsed language, binding, gutter flag and body
// handed to the well unchanged. The binding is shown as text and never opened.
#include "VornDocKit/Blocks/CodeEditor/VornCodeEditor.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class CodeEditorBlockView : public QWidget {
    Q_OBJECT
public:
    explicit CodeEditorBlockView(VornCodeEditor::Props props, QWidget* parent = nullptr);

    static VornCodeEditor::Props props(const VorndocRender::block::CodeEditor& payload)
    {
        return {payload.content, payload.lang, payload.source, payload.lineNumbers};
    }

    void setInputs(VornCodeEditor::Props props) { editor_->setProps(std::move(props)); }
    VornCodeEditor* editor() const { return editor_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornCodeEditor* editor_;
};

} // namespace VornDocKit
