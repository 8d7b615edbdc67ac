/*
 * Resolves a list of steps into its count, an empty flag and the spoken sentence, and tells which
 * captions show; the result is a snapshot, so changed steps need a new resolve.
 */
#include "VornDocKit/Blocks/Pipeline/VornPipelineStyle.h"

#include <QStringList>

namespace VornDocKit {

VornPipelineStyle VornPipelineStyle::resolve(const QList<VornPipelineStep>& steps)
{
    VornPipelineStyle style;
    style.count = steps.size();
    style.isEmpty = steps.isEmpty();
    style.accessibilityLabel = label(steps);
    return style;
}

QString VornPipelineStyle::label(const QList<VornPipelineStep>& steps)
{
    if (steps.isEmpty()) return {};
    QStringList labels;
    labels.reserve(steps.size());
    for (const VornPipelineStep& step : steps) labels << step.label;
    return QStringLiteral("Pipeline: ") + labels.join(QStringLiteral(", then "));
}

bool VornPipelineStyle::showsDescription(const VornPipelineStep& step)
{
    if (!step.description) return false;
    // An empty description never enters the loop and stays hidden, just like one of blanks.
    for (const QChar c : *step.description)
        if (c != u' ' && c != u'\t') return true;
    return false;
}

}  // namespace VornDocKit
