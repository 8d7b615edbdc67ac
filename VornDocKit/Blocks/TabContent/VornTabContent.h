#pragma once
// One tab's pane: the tab's name as a small upper-case header over children that are already drawn, in a
// column capped and maybe centred per size class. The gate verdict is recorded, never obeyed: a denied
// pane draws as an allowed one.
#include "VornDocKit/Blocks/TabContent/VornTabContentStyle.h"
#include "VornDocKit/Primitives/VornDocCappedColumn.h"

#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class VornTabContent : public VornDocCappedColumn {
    Q_OBJECT
public:
    struct Props {
        QString tab;
        std::optional<double> maxWidth;
        bool isCentered = false;
        bool showsHeader = true;
        QString gate;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornTabContent(Props props, const std::vector<std::function<QWidget*(QWidget*)>>& children = {},
                            QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornTabContentStyle style() const;

    QLabel* header() const { return header_; }
    QWidget* column() const { return column_; }
    // The children stand in this layout after the header (index 0).
    QVBoxLayout* columnLayout() const { return columnLayout_; }
    int childCount() const;

private:
    void apply();

    Props props_;
    QWidget* column_;
    QVBoxLayout* columnLayout_;
    QLabel* header_;
};

} // namespace VornDocKit
