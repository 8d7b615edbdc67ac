#pragma once
// A parsed document as a workbook: one sheet per table (a ::data block or a pipe table), labelled by
// its caption, else the nearest heading above it, else "Sheet<n>", unique within the workbook; every
// other block is the prose of the About drawer.
#include "VornDocKit/Profiles/Workbook/VornSheet.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QSet>

#include <vector>

namespace VornDocKit::WorkbookAdapter {

struct Workbook {
    QList<VornSheet> sheets;
    std::vector<VorndocRender::NativeBlock> about;
};

Workbook workbook(const std::vector<VorndocRender::NativeBlock>& blocks);
QList<VornSheet> sheets(const std::vector<VorndocRender::NativeBlock>& blocks);
std::vector<VorndocRender::NativeBlock> about(const std::vector<VorndocRender::NativeBlock>& blocks);
// A sortable sheet of the rows, the total row (when there is one) last.
VornSheet sheet(const QStringList& headers, const SheetRows& rows, const QString& label, bool sortable, const QStringList& total);
QString uniqueLabel(const std::optional<QString>& caption, const std::optional<QString>& heading, int index, QSet<QString>& used);
// The Markdown headings of a text, in order: lines led by "#" (any number, no space needed).
QStringList headings(const QString& markdown);

}  // namespace VornDocKit::WorkbookAdapter
