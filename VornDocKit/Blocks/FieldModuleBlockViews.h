#pragma once
// The logic blocks a host would evaluate or run (`::when`, `::flow`, `::picker`, `::compute`,
// `::schedule`), each drawn as one head in the placard's form summarising its declaration. Nothing is
// evaluated, bound, computed, submitted or scheduled. Only `::when` draws more: its blocks under the head,
// one level deeper, and none once it stands at depth 20 or below.
#include "VornDocKit/Renderer/BlockChildList.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace VornDocKit {

class VornDocChromeEmptyState;

// What the five share: the head, rebuilt whenever the declaration changes.
class LogicHeadBlockView : public QWidget {
    Q_OBJECT
public:
    explicit LogicHeadBlockView(QWidget* parent = nullptr);
    VornDocChromeEmptyState* head() const { return head_; }

protected:
    void showHead(const QString& icon, const QString& title, const std::optional<QString>& detail);
    QVBoxLayout* column() const { return column_; }

private:
    QVBoxLayout* column_;
    VornDocChromeEmptyState* head_ = nullptr;
};

class PickerBlockView final : public LogicHeadBlockView {
    Q_OBJECT
public:
    PickerBlockView(const VorndocRender::block::Picker& payload, QWidget* parent = nullptr);
    void setInputs(const VorndocRender::block::Picker& payload);
    // "bind: <bind> · N rows · M tiers".
    static QString detail(const QString& bind, std::uint32_t tiers, std::size_t rowCount);
    static void registerIn(BlockRegistry& registry);
};

class WhenBlockView final : public LogicHeadBlockView {
    Q_OBJECT
public:
    WhenBlockView(const VorndocRender::block::When& payload, const VornDocEnvironment& environment,
                  const BlockRegistry& registry = BlockRegistry::shared(), QWidget* parent = nullptr);
    void setInputs(const VorndocRender::block::When& payload, const VornDocEnvironment& environment);
    int depth() const { return depth_; }
    int childCount() const { return children_.count(); }
    QWidget* childAt(int index) const { return children_.widgetAt(index); }

    // The expression as written when there is one, else bind, op and value that are not empty, joined by
    // spaces; none when nothing is left.
    static std::optional<QString> predicate(const std::optional<QString>& bind, const std::optional<QString>& op,
                                            const std::optional<QString>& value, const std::optional<QString>& expr);
    // The deepest a `::when` still draws its blocks at.
    static constexpr int deepestWithChildren = 19;
    static void registerIn(BlockRegistry& registry);

private:
    BlockChildList children_;
    int depth_ = 0;
};

class ComputeBlockView final : public LogicHeadBlockView {
    Q_OBJECT
public:
    ComputeBlockView(const VorndocRender::block::Compute& payload, QWidget* parent = nullptr);
    void setInputs(const VorndocRender::block::Compute& payload);
    // "<name> = <expr>", then " · source: <source>" when one is written.
    static QString detail(const QString& name, const QString& expr, const std::optional<QString>& source);
    static void registerIn(BlockRegistry& registry);
};

class FlowBlockView final : public LogicHeadBlockView {
    Q_OBJECT
public:
    FlowBlockView(const VorndocRender::block::Flow& payload, QWidget* parent = nullptr);
    void setInputs(const VorndocRender::block::Flow& payload);
    // "model: <model> · N steps · <submit label>", the model and the label only when written.
    static QString detail(const std::optional<QString>& model, const QString& submitLabel, std::size_t stepCount);
    static void registerIn(BlockRegistry& registry);
};

class ScheduleBlockView final : public LogicHeadBlockView {
    Q_OBJECT
public:
    ScheduleBlockView(const VorndocRender::block::Schedule& payload, QWidget* parent = nullptr);
    void setInputs(const VorndocRender::block::Schedule& payload);
    // "bind: <bind>", then " · <tz>" when a zone is written.
    static QString detail(const QString& bind, const QString& tz);
    // The written title, or "Schedule" when it is absent or empty.
    static QString title(const std::optional<QString>& title);
    static void registerIn(BlockRegistry& registry);
};

// Draws the five kinds of `registry` with these views.
void registerFieldModuleBlockViews(BlockRegistry& registry);

} // namespace VornDocKit
