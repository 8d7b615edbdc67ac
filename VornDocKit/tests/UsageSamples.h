#pragma once
// A gallery entry's markup sample read by the real parser across its C boundary: one block of the
// entry's own case, and nothing said about the block itself. A bare sample has no front matter, which
// only the document-level checks note (V001, V002).
#include "VornDocKit/Catalog/VornBlockEntry.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VorndocRender/Operations.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

inline void expectUsageParsesToItsKind(const VornDocKit::VornBlockEntry& entry, VorndocRender::NativeBlock::Case kind)
{
    SCOPED_TRACE(entry.block.toStdString());
    const auto blocks = VornDocKit::DefaultVornDocParser().parseVornDoc(entry.vornUsage);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].kind(), kind);
    const QString said = VorndocRender::vorndocDiagnostics(entry.vornUsage);
    const QJsonDocument diagnostics = QJsonDocument::fromJson(said.toUtf8());
    ASSERT_TRUE(diagnostics.isArray()) << said.toStdString();
    for (const QJsonValue& diagnostic : diagnostics.array()) {
        const QString code = diagnostic[QStringLiteral("code")].toString();
        EXPECT_TRUE(code == u"V001" || code == u"V002") << said.toStdString();
    }
}
