#pragma once
// Where a host would mount its block editor: the shared placard naming the document it would open, read
// as one element ("Block editor. source: doc", "Block editor. No document bound"). It opens nothing. The
// mount draws the placard as its own face: one widget.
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
    // The placard drawn.
    const VornDocPlacard& placard() const { return placard_; }

    QSize sizeHint() const override { return placard_.size(); }
    QSize minimumSizeHint() const override { return {0, placard_.size().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    VornDocPlacard placard_;
};

} // namespace VornDocKit
