#pragma once
// The task board a host asks an app shell for: the shell's main children split into chrome, stage lanes
// (a one-text-item toolbar heads a lane, the rows after it are its cards) and trailing blocks, and the
// live board drawn from those lanes. Moves and taps go to the host's task-board and row seams only;
// without them the board is read-only.
#include "VornDocKit/Blocks/Board/VornBoard.h"
#include "VornDocKit/Renderer/HostValues.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace VornDocKit {

struct VornDocTaskBoardColumn {
    QString head;
    std::vector<VorndocRender::NativeBlock> cards;

    QString title() const;
    std::optional<qint64> count() const;
    friend bool operator==(const VornDocTaskBoardColumn&, const VornDocTaskBoardColumn&) = default;
};

struct VornDocTaskBoardPartition {
    std::vector<VorndocRender::NativeBlock> chrome;
    std::vector<VornDocTaskBoardColumn> columns;
    std::vector<VorndocRender::NativeBlock> trailing;

    static VornDocTaskBoardPartition partition(const std::vector<VorndocRender::NativeBlock>& children);
    // A toolbar holding exactly one item whose kind is "text".
    static bool isStageHead(const VorndocRender::NativeBlock& block);
    // "Doing (2)" is titled "Doing" and counts 2; a head without a readable count is all title.
    static QString columnTitle(const QString& head);
    static std::optional<qint64> columnCount(const QString& head);

    friend bool operator==(const VornDocTaskBoardPartition&, const VornDocTaskBoardPartition&) = default;
};

namespace VornDocTaskBoardCard {
const QSet<QString>& priorities();
// The tile word and its 0xRRGGBB colour for a card's icon, any case.
std::pair<QString, quint32> tile(const QString& forIcon);
// A leading priority word split off the description's " · " pieces; otherwise the description as it is.
std::pair<std::optional<QString>, QString> meta(const QString& from);
} // namespace VornDocTaskBoardCard

// The live board over a shell's stage lanes, its two callbacks read from the host's environment.
class MacTaskBoardView : public QWidget {
    Q_OBJECT
public:
    MacTaskBoardView(std::vector<VornDocTaskBoardColumn> columns, bool stacked, QWidget* parent = nullptr);

    void setColumns(std::vector<VornDocTaskBoardColumn> columns, bool stacked);
    VornBoard* board() const { return board_; }

    static QList<VornBoardLane> lanes(const std::vector<VornDocTaskBoardColumn>& columns);

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();
    std::function<void(const VornBoardMove&)> moveHandler() const;
    std::function<void(const VornBoardCard&)> selectHandler() const;

    std::vector<VornDocTaskBoardColumn> columns_;
    bool stacked_;
    HostCallback<const VornDocTaskBoardMove&> onMove_;
    HostCallback<const VornDocRowSelection&> onRowSelect_;
    VornBoard* board_ = nullptr;
};

} // namespace VornDocKit
