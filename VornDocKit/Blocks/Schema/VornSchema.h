#pragma once
// The schema card: a data schema's name tagged "schema" and its field count over one line per typed
// field (name, type chip, constraint pills) in the kit's one field grid, the model card's. It records
// the declaration and performs nothing; with no named field it shows the placard, never an empty grid.
#include "VornDocKit/Blocks/Schema/VornSchemaStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornSchema : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        QString name;
        QList<VornModelField> fields;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornSchema(Props props, QWidget* parent = nullptr);
    explicit VornSchema(QWidget* parent = nullptr);

    static const VornDocSchemaGrid::Layout& gridLayout();

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornSchemaStyle style() const { return VornSchemaStyle::resolve(props_.name, props_.fields); }

    VornDocCardHead* head() const { return head_; }
    VornDocChip* tag() const { return tag_; }
    VornDocSchemaGrid* grid() const { return grid_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    VornDocChip* tag_ = nullptr;
    VornDocSchemaGrid* grid_ = nullptr;
};

}  // namespace VornDocKit
