#pragma once
// The `::callout` block as a document draws it: the parsed type word read as a kind, the title and the
// body handed to the panel unchanged. The reading style reaches the panel through the environment.
#include "VornDocKit/Blocks/Callout/VornCallout.h"

namespace VornDocKit {

class BlockRegistry;

class CalloutBlockView : public QWidget {
    Q_OBJECT
public:
    CalloutBlockView(QString calloutType, std::optional<QString> title, QString content, QWidget* parent = nullptr);

    static VornCalloutStyle::Kind kindFor(const QString& calloutType) { return VornCalloutStyle::kindFrom(calloutType); }
    void setInputs(QString calloutType, std::optional<QString> title, QString content);
    VornCallout* callout() const { return callout_; }

    // Draws `callout` blocks of `registry` with this view.
    static void registerIn(BlockRegistry& registry);

private:
    VornCallout* callout_;
};

} // namespace VornDocKit
