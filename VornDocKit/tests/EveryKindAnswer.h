#pragma once
// A long assistant answer rich in blocks: the markup sample of every kind the kit's gallery lists,
// over and over, then plain paragraphs, as a model that answers with a whole document writes it. What
// the chat's and the kit's long-answer tests and benchmarks share.
#include "VornDocKit/Catalog/VornBlockCatalog.h"

#include <QString>
#include <QStringList>

namespace everykind {

// The samples of every kind, `rounds` times over (a fraction takes that share of a round's samples,
// from the first), then `paragraphs` paragraphs of prose in sections of ten.
inline QString answer(double rounds, int paragraphs = 0)
{
    QStringList samples;
    for (const VornDocKit::VornBlockEntry& entry : VornDocKit::VornBlockCatalog::all())
        if (!entry.vornUsage.trimmed().isEmpty()) samples << entry.vornUsage.trimmed();
    QString text;
    const auto wanted = static_cast<qsizetype>(rounds * double(samples.size()));
    for (qsizetype i = 0; i < wanted; ++i) text += samples[i % samples.size()] + QStringLiteral("\n\n");
    // Prose runs on into one block until a directive: a divider closes each section of ten.
    for (int p = 0; p < paragraphs; ++p) {
        text += QStringLiteral("Paragraph %1 walks through the verse tone: drive at six, a delay of 380 ms and a short "
                               "room.\n\n")
                    .arg(p);
        if (p % 10 == 9) text += QStringLiteral("::divider\n::\n\n");
    }
    return text;
}

// One run of prose, `paragraphs` paragraphs long, with no directive to end it: a single prose block,
// as a model writes a long essay.
inline QString prose(int paragraphs)
{
    QString text;
    for (int p = 0; p < paragraphs; ++p)
        text += QStringLiteral("Paragraph %1 walks through the verse tone: drive at **six**, a delay of `380 ms` and a "
                               "short room.\n\n")
                    .arg(p);
    return text;
}

} // namespace everykind
