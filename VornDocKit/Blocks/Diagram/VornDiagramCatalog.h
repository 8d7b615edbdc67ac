#pragma once
// The diagram's page in the component gallery. Its examples are real: each sample is wrapped into a
// one-block document, run through the parser and drawn with the scene it laid out, so the page shows
// what a document would. Every list is built once, on first use; the views parse again each time they
// are built.
#include "VornDocKit/Blocks/Diagram/VornDiagram.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <utility>

namespace VornDocKit::VornBlockCatalog {

struct DiagramKnobProps {
    QString kind;
    std::optional<QString> title;
    QString source;
    friend bool operator==(const DiagramKnobProps&, const DiagramKnobProps&) = default;
};

inline constexpr double diagramExampleWidth = 420;

const QString& architectureSource();
const QString& architectureSnippet();
const QString& erdSource();
const QString& flowchartSource();
const QList<std::pair<QString, QString>>& diagramKnobKinds();

QString diagramSnippet(const QString& kind, const std::optional<QString>& title, const QString& source);
std::optional<VorndocRender::NativeDiagramScene> diagramScene(const QString& kind, const std::optional<QString>& title,
                                                              const QString& source);
VornDiagram* parsedDiagram(const QString& kind, const std::optional<QString>& title, const QString& source,
                           QWidget* parent = nullptr);

const VornBlockEntry& diagram();
const QList<VornBlockExample>& diagramExamples();
const QList<VornBlockState>& diagramStates();
QList<VornBlockState::Value> diagramStateValues(const VornDiagramStyle& style);
const QList<VornBlockProp>& diagramProps();
const QList<VornBlockMetric>& diagramMetrics();
const VornBlockKnobs& diagramKnobs();
DiagramKnobProps diagramKnobProps(const VornBlockKnobValues& values);
QString diagramKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
