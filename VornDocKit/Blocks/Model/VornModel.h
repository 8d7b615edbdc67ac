#pragma once
// The model card: the model's glyph, name and field count over the shared schema grid (name, type chip,
// constraint pills per field); a schema, not data, so nothing in it is actionable. With no field the
// placard stands under the head, inside the frame.
#include "VornDocKit/Blocks/Model/VornModelStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornModel : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        QString name;
        QList<VornModelField> fields;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornModel(Props props, QWidget* parent = nullptr);
    explicit VornModel(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornModelStyle style() const { return VornModelStyle::resolve(props_.name, props_.fields); }
    static VornDocSchemaGrid::Layout gridLayout();

    VornDocCardHead* head() const { return head_; }
    const VornDocCardHead::Part* countLabel() const { return head_ ? head_->part(QStringLiteral("model.count")) : nullptr; }
    VornDocSchemaGrid* grid() const { return grid_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    VornDocSchemaGrid* grid_ = nullptr;
};

} // namespace VornDocKit
