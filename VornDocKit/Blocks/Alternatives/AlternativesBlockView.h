#pragma once
// The `::alternatives` block as a document draws it: the parsed headers unchanged and each parsed row's
// cells as a list, handed to the table; trimming, stripping and blank cells are the table's own.
#include "VornDocKit/Blocks/Alternatives/VornAlternatives.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class AlternativesBlockView : public QWidget {
    Q_OBJECT
public:
    AlternativesBlockView(const std::vector<QString>& headers, const std::vector<VorndocRender::NativeAlternativeRow>& rows,
                          QWidget* parent = nullptr);

    static QStringList cells(const VorndocRender::NativeAlternativeRow& row);
    static QList<QStringList> rows(const std::vector<VorndocRender::NativeAlternativeRow>& rows);
    void setInputs(const std::vector<QString>& headers, const std::vector<VorndocRender::NativeAlternativeRow>& rows);
    VornAlternatives* table() const { return table_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornAlternatives* table_;
};

} // namespace VornDocKit
