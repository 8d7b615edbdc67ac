#pragma once
// A child block already drawn and keyed by its content (its structural hash and how many identical
// siblings precede it), and the column that keeps such children by key: a block put in front of them
// (a failure notice, say) leaves every later child, and what the reader typed into it, where it was.
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace VornDocKit {

struct VornOverlayChild {
    QString id;
    // Builds the child's view, owned by `parent`.
    std::function<QWidget*(QWidget* parent)> view;
    // Brings a kept view of this child in line with what it sees now (its environment); may be empty.
    std::function<void(QWidget* view)> refresh;
};

class VornOverlayColumn : public QWidget {
    Q_OBJECT
public:
    explicit VornOverlayColumn(double spacing, QWidget* parent = nullptr);

    // Views of ids seen before are kept (and refreshed), new ids are built, the rest go; the column then
    // stands in the order given.
    void setChildren(const std::vector<VornOverlayChild>& children);
    int count() const { return int(views_.size()); }
    QWidget* viewAt(int index) const { return views_.at(std::size_t(index)).second; }
    QWidget* view(const QString& id) const;
    QStringList ids() const;

private:
    QVBoxLayout* layout_;
    std::vector<std::pair<QString, QWidget*>> views_;
};

} // namespace VornDocKit
