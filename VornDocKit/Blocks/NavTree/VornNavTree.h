#pragma once
// A file or navigation tree whose rows belong to the host: a document names only the binding and the
// host actions a row's selection, rename and delete fire. It draws the kit's placard saying what the
// block is and what it is bound to, and never calls a host action.
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QStringList>
#include <QWidget>

#include <optional>

namespace VornDocKit {

namespace VornNavTreeMetrics {
inline constexpr qreal spacing = VornDocChromeEmptyStateMetrics::spacing;
inline constexpr qreal textSpacing = VornDocChromeEmptyStateMetrics::textSpacing;
inline constexpr qreal padding = VornDocChromeEmptyStateMetrics::padding;
inline constexpr qreal cornerRadius = VornDocChromeEmptyStateMetrics::cornerRadius;
} // namespace VornNavTreeMetrics

struct VornNavTreeStyle {
    QString label;
    // "source: " and the trimmed source; none when it is absent or blank.
    std::optional<QString> detail;
    bool isBound = false;
    // "select", "rename", "delete" for the actions given (blank ones count as absent), in that order.
    QStringList actions;

    static inline const QString heading = QStringLiteral("Navigation tree");
    static inline const QString glyph = QStringLiteral("list.bullet.indent");

    static VornNavTreeStyle resolve(const std::optional<QString>& source, const std::optional<QString>& onSelect,
                                    const std::optional<QString>& onRename, const std::optional<QString>& onDelete);
    friend bool operator==(const VornNavTreeStyle&, const VornNavTreeStyle&) = default;
};

class VornNavTree : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> source;
        std::optional<QString> onSelect;
        std::optional<QString> onRename;
        std::optional<QString> onDelete;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornNavTree(Props props = {}, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornNavTreeStyle style() const { return VornNavTreeStyle::resolve(props_.source, props_.onSelect, props_.onRename, props_.onDelete); }

    VornDocChromeEmptyState* placard() const { return placard_; }

private:
    Props props_;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
