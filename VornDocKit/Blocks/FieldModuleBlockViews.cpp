/*
 * Draws five kinds of logic block as a head whose text is put together from the parsed fields.
 * Each view's constructor calls its own setInputs, which builds the detail through a static
 * function and passes it to the shared showHead, so creation and update follow one path. Four
 * kinds register through the common adapter with their payload as the input. The when view
 * registers by hand, because it also needs the environment and the registry to draw its child
 * blocks.
 */
#include "VornDocKit/Blocks/FieldModuleBlockViews.h"

#include "VornDocKit/Blocks/KitAdapter.h"
#include "VornDocKit/Blocks/Section/SectionContainerBlockView.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

// Nothing here is trimmed: only a text of no characters is empty.
bool isLogicWritten(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// Only a count of exactly one stays singular: "0 rows", "1 row", "2 rows". The noun has to form
// its plural with a plain s.
QString logicCounted(std::size_t count, const char* noun)
{
    return QString::number(count) + u' ' + QString::fromLatin1(noun) + (count == 1 ? QString() : QStringLiteral("s"));
}

const QString logicSeparator = QStringLiteral(" · ");
constexpr int logicWhenSpacing = 12;

} // namespace

// The column exists before a derived constructor runs its setInputs, which showHead relies on to
// insert the head.
LogicHeadBlockView::LogicHeadBlockView(QWidget* parent) : QWidget(parent)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(logicWhenSpacing);
}

// An unchanged head is kept, so a repeated update does not replace the widget. Any difference
// deletes it, which invalidates pointers obtained earlier from head().
void LogicHeadBlockView::showHead(const QString& icon, const QString& title, const std::optional<QString>& detail)
{
    if (head_ && head_->icon() == icon && head_->label() == title && head_->detail() == detail) return;
    delete head_;
    head_ = new VornDocChromeEmptyState(icon, title, detail, this);
    head_->setObjectName(QStringLiteral("logic.head"));
    // Index 0 keeps a rebuilt head above child blocks already in the column.
    column_->insertWidget(0, head_);
}

PickerBlockView::PickerBlockView(const block::Picker& payload, QWidget* parent) : LogicHeadBlockView(parent) { setInputs(payload); }

void PickerBlockView::setInputs(const block::Picker& payload)
{
    showHead(QStringLiteral("circle.grid.2x2"), QStringLiteral("Picker"), detail(payload.bind, payload.tiers, payload.rows.size()));
}

// Three rows and one tier bound to "plan" read "bind: plan · 3 rows · 1 tier". An empty bind still
// leaves its prefix.
QString PickerBlockView::detail(const QString& bind, std::uint32_t tiers, std::size_t rowCount)
{
    // Rows before tiers, although the tiers come first in the declaration.
    return QStringLiteral("bind: ") + bind + logicSeparator + logicCounted(rowCount, "row") + logicSeparator + logicCounted(tiers, "tier");
}

void PickerBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Picker, PickerBlockView>(registry, [](const block::Picker& payload) { return payload; });
}

// The base class is constructed first, so column() is already valid when the child list receives
// it.
WhenBlockView::WhenBlockView(const block::When& payload, const VornDocEnvironment& environment, const BlockRegistry& registry,
                             QWidget* parent)
    : LogicHeadBlockView(parent), children_(column(), BlockChildList::Level::raised, 1, registry)
{
    setInputs(payload, environment);
}

void WhenBlockView::setInputs(const block::When& payload, const VornDocEnvironment& environment)
{
    showHead(QStringLiteral("arrow.triangle.branch"), QStringLiteral("When"),
             predicate(payload.bind, payload.op, payload.value, payload.expr));
    depth_ = environment.depth;
    static const std::vector<NativeBlock> none;
    // Depth 19 still passes the payload's blocks and depth 20 passes the empty list. Sync runs in
    // both cases, so an update that moves the view past the limit is applied to the children as
    // well.
    children_.sync(depth_ <= deepestWithChildren ? payload.children : none, deeperEnvironment(environment, depth_));
}

// A written expression wins outright, and the other three fields are then ignored.
std::optional<QString> WhenBlockView::predicate(const std::optional<QString>& bind, const std::optional<QString>& op,
                                                const std::optional<QString>& value, const std::optional<QString>& expr)
{
    if (isLogicWritten(expr)) return *expr;
    QStringList parts;
    // Pointers avoid copying the optionals into the list. Bind "plan", an empty op and value "pro"
    // give "plan pro".
    for (const auto* part : {&bind, &op, &value})
        if (isLogicWritten(*part)) parts << **part;
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(u' ');
}

void WhenBlockView::registerIn(BlockRegistry& registry)
{
    // The registry is captured by reference, so it must outlive the views made here, which draw
    // their children through it.
    registry.add(NativeBlock::Case::when,
                 {[&registry](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new WhenBlockView(*parsed.get_if<block::When>(), environment, registry, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      // The cast holds because this updater is registered beside the factory that
                      // creates a WhenBlockView for the same case.
                      static_cast<WhenBlockView*>(view)->setInputs(*parsed.get_if<block::When>(), environment);
                  }});
}

ComputeBlockView::ComputeBlockView(const block::Compute& payload, QWidget* parent) : LogicHeadBlockView(parent) { setInputs(payload); }

void ComputeBlockView::setInputs(const block::Compute& payload)
{
    showHead(QStringLiteral("function"), QStringLiteral("Compute"), detail(payload.name, payload.expr, payload.source));
}

// Name "total", expression "a + b" and source "cart" give "total = a + b · source: cart".
QString ComputeBlockView::detail(const QString& name, const QString& expr, const std::optional<QString>& source)
{
    QString text = name + QStringLiteral(" = ") + expr;
    if (isLogicWritten(source)) text += logicSeparator + QStringLiteral("source: ") + *source;
    return text;
}

void ComputeBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Compute, ComputeBlockView>(registry, [](const block::Compute& payload) { return payload; });
}

FlowBlockView::FlowBlockView(const block::Flow& payload, QWidget* parent) : LogicHeadBlockView(parent) { setInputs(payload); }

void FlowBlockView::setInputs(const block::Flow& payload)
{
    showHead(QStringLiteral("list.number"), QStringLiteral("Flow"), detail(payload.model, payload.submitLabel, payload.steps.size()));
}

// The step count is present even at zero, so the detail is never empty. No model, one step and the
// label "Send" give "1 step · Send".
QString FlowBlockView::detail(const std::optional<QString>& model, const QString& submitLabel, std::size_t stepCount)
{
    QStringList parts;
    if (isLogicWritten(model)) parts << QStringLiteral("model: ") + *model;
    parts << logicCounted(stepCount, "step");
    if (!submitLabel.isEmpty()) parts << submitLabel;
    return parts.join(logicSeparator);
}

void FlowBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Flow, FlowBlockView>(registry, [](const block::Flow& payload) { return payload; });
}

ScheduleBlockView::ScheduleBlockView(const block::Schedule& payload, QWidget* parent) : LogicHeadBlockView(parent) { setInputs(payload); }

void ScheduleBlockView::setInputs(const block::Schedule& payload)
{
    showHead(QStringLiteral("bell"), title(payload.title), detail(payload.bind, payload.tz));
}

// The zone is appended exactly as written, without checking that it names a real one.
QString ScheduleBlockView::detail(const QString& bind, const QString& tz)
{
    return QStringLiteral("bind: ") + bind + (tz.isEmpty() ? QString() : logicSeparator + tz);
}

QString ScheduleBlockView::title(const std::optional<QString>& title)
{
    // A title of spaces counts as written and is shown as it is.
    return isLogicWritten(title) ? *title : QStringLiteral("Schedule");
}

void ScheduleBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Schedule, ScheduleBlockView>(registry, [](const block::Schedule& payload) { return payload; });
}

// Until this has run, the registry has none of these five views from here, so call it before
// drawing documents that use them.
void registerFieldModuleBlockViews(BlockRegistry& registry)
{
    PickerBlockView::registerIn(registry);
    WhenBlockView::registerIn(registry);
    ComputeBlockView::registerIn(registry);
    FlowBlockView::registerIn(registry);
    ScheduleBlockView::registerIn(registry);
}

} // namespace VornDocKit
