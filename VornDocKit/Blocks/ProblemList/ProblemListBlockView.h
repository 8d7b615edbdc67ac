#pragma once
// The `::problem-list` block as a document draws it: the bound source handed to the placard unchanged.
#include "VornDocKit/Blocks/ProblemList/VornProblemList.h"

namespace VornDocKit {

class BlockRegistry;

class ProblemListBlockView : public QWidget {
    Q_OBJECT
public:
    explicit ProblemListBlockView(std::optional<QString> source, QWidget* parent = nullptr);

    void setSource(std::optional<QString> source) { problems_->setSource(std::move(source)); }
    VornProblemList* problems() const { return problems_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornProblemList* problems_;
};

} // namespace VornDocKit
