#pragma once
// The filter controls of a data view: one pill per field, each opening a menu of the field's options,
// in rows that wrap rather than scroll, over a footnote naming the data view a host would filter. A
// choice is recorded on its pill and handed to `onSelect` when there is one; without it the choice is a
// preview that stays in the bar. New fields clear every choice.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/FilterBar/VornFilterBarStyle.h"

#include <QWidget>

#include <functional>

namespace VornDocKit {

class VornFilterBar : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        std::vector<VornFilterField> fields;
        std::optional<QString> targetSelector;
        std::function<void(const VornFilterSelection&)> onSelect;
    };

    explicit VornFilterBar(Props props = {}, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornFilterBarStyle style() const
    {
        return VornFilterBarStyle::resolve(props_.fields, props_.targetSelector, chosen_, bool(props_.onSelect));
    }

    // What choosing `option` on the pill at `index` does.
    void choose(int index, const QString& option);

    // The pill at a position ("filterBar.pill.<position>"); null past the end or while the bar is empty.
    QWidget* pill(int index) const;
    // The footnote, the pills' flow and the placard; each null when not drawn.
    QWidget* footnote() const { return footnote_; }
    QWidget* flow() const { return flow_; }
    QWidget* placard() const { return placard_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return VornFilterBarStyle::heading; }

private:
    void rebuild();

    Props props_;
    QMap<int, QString> chosen_;
    std::vector<QWidget*> pills_;
    QWidget* flow_ = nullptr;
    QWidget* footnote_ = nullptr;
    QWidget* placard_ = nullptr;
};

} // namespace VornDocKit
