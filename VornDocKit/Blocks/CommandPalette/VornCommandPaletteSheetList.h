#pragma once
// The open palette sheet's list: the matching commands under their group heads as the rows of one item
// view whose delegate paints them. Only the rows in sight are drawn and a row's height is measured once
// per width, so a keystroke over thousands of commands costs what a screenful does. Rows read to a
// screen reader as buttons named by their command, and pressing one (pointer, Return or the reader's
// press) hands its command on.
#include "VornDocKit/Blocks/CommandPalette/VornCommandPaletteStyle.h"

#include <QAccessible>
#include <QHash>
#include <QListView>

#include <optional>

namespace VornDocKit {

class VornCommandPaletteSheetList final : public QListView {
    Q_OBJECT
public:
    explicit VornCommandPaletteSheetList(QWidget* parent = nullptr);
    ~VornCommandPaletteSheetList() override;

    // Shows these groups, in order: a head for each named group, then its commands.
    void setGroups(const QList<VornCommandGroup>& groups);
    // The rows that are commands, in order (group heads left out).
    QList<QModelIndex> commandRows() const;
    // The command a row shows; absent for a group head.
    std::optional<VornCommandItem> commandAt(const QModelIndex& index) const;
    // The group name a head row shows.
    std::optional<QString> headAt(const QModelIndex& index) const;

    // The screen reader's element for a row, made when first asked for and let go when the rows change.
    QAccessibleInterface* accessibleRow(int row);

signals:
    void chosen(const VornCommandItem& item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void choose(const QModelIndex& index);
    void forgetAccessibleRows();

    class Model;
    class Delegate;
    Model* model_;
    Delegate* delegate_;
    QHash<int, QAccessible::Id> accessibleRows_;
    friend class PaletteSheetRowAccessible;
};

} // namespace VornDocKit
