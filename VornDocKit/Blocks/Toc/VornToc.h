#pragma once
// A table of contents: "On this page" over the document's own headings down to a depth, each level one
// indent step in. Without `onSelect` the rows are text; a host that can scroll to an anchor passes one
// and every row becomes a button handing its entry over.
#include "Platform/ViewKit/AccessibleControl.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace VornDocKit {

namespace VornTocMetrics {
inline constexpr qreal spacing = 6;
inline constexpr qreal rowSpacing = 6;
inline constexpr qreal indentStep = 16;
inline constexpr qreal indentMax = 64;
} // namespace VornTocMetrics

struct VornTocEntry {
    QString text;
    QString id;
    // 1 for the top; held wide, so any level the parser hands over stays what it is.
    qint64 level = 1;
    friend bool operator==(const VornTocEntry&, const VornTocEntry&) = default;
};

struct VornTocStyle {
    std::vector<VornTocEntry> visible;
    bool isEmpty = true;
    bool isSelectable = false;

    static inline const QString heading = QStringLiteral("On this page");

    // The entries no deeper than `depth`, in their order, nothing re-levelled.
    static VornTocStyle resolve(const std::vector<VornTocEntry>& entries, qint64 depth, bool isSelectable);
    // 0 below level 2, then 16 a level, at most 64.
    static qreal indent(qint64 level);
    // "Level 2: Install".
    static QString label(const VornTocEntry& entry);
    friend bool operator==(const VornTocStyle&, const VornTocStyle&) = default;
};

class VornToc : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::vector<VornTocEntry> entries;
        qint64 depth = 0;
        std::function<void(const VornTocEntry&)> onSelect;
    };

    explicit VornToc(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornTocStyle style() const { return VornTocStyle::resolve(props_.entries, props_.depth, bool(props_.onSelect)); }

    // The row of a visible entry, by position ("toc.row.<position>"); null past the end.
    QWidget* row(int index) const;

private:
    void rebuild();

    Props props_;
    std::vector<QWidget*> rows_;
};

} // namespace VornDocKit
