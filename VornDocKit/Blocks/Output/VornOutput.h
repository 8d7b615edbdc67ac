#pragma once
// The output card: the captured text of one run, verbatim and monospaced on a code-coloured card, under a
// head of the run's facts (the block it is for, the exit chip, the time, the format). It records a run and
// executes nothing; with neither facts nor text it is the placard.
#include "VornDocKit/Blocks/Output/VornOutputStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornDocAccessibleGroup;
class VornDocSelectableText;

class VornOutput : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> forId;
        std::optional<QString> timestamp;
        std::optional<std::int64_t> exit;
        std::optional<QString> format;
        QString content;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornOutput(Props props, QWidget* parent = nullptr);
    explicit VornOutput(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornOutputStyle style() const
    {
        return VornOutputStyle::resolve(props_.forId, props_.timestamp, props_.exit, props_.format, props_.content);
    }
    VornDocAccessibleGroup* head() const { return head_; }
    VornDocChip* exitChip() const { return exitChip_; }
    VornDocSelectableText* body() const { return body_; }

private:
    void refresh();

    Props props_;
    VornDocAccessibleGroup* head_ = nullptr;
    VornDocChip* exitChip_ = nullptr;
    VornDocSelectableText* body_ = nullptr;
};

} // namespace VornDocKit
