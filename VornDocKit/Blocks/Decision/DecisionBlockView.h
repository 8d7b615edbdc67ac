#pragma once
// The `::decision` block as a document draws it: the parsed status, date, deciders and body handed to the
// record unchanged; the status word reaches the view as authored.
#include "VornDocKit/Blocks/Decision/VornDecision.h"

namespace VornDocKit {

class BlockRegistry;

class DecisionBlockView : public QWidget {
    Q_OBJECT
public:
    explicit DecisionBlockView(VornDecision::Props props, QWidget* parent = nullptr);

    void setInputs(VornDecision::Props props) { decision_->setProps(std::move(props)); }
    VornDecision* decision() const { return decision_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornDecision* decision_;
};

} // namespace VornDocKit
