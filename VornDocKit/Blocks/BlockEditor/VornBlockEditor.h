#pragma once
// Where a host would mount its block editor: the shared placard naming the document it would open, read
// as one element ("Block editor. source: doc", "Block editor. No document bound"). It opens nothing.
#include "VornDocKit/Blocks/BlockEditor/VornBlockEditorStyle.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"

namespace VornDocKit {

class VornBlockEditor : public VornDocAccessibleGroup {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> source;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornBlockEditor(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornBlockEditorStyle style() const { return VornBlockEditorStyle::resolve(props_.source); }
    VornDocChromeEmptyState* placard() const { return placard_; }

private:
    void refresh();

    Props props_;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
