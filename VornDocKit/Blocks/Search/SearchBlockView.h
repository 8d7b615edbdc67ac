#pragma once
// The `::search` block as a document draws it: an interactive well when the host listens for searches
// (`VornDocHostValues::searchSubmit`), a read-only look-alike otherwise. A submission hands the host the
// source exactly as written and the query exactly as typed.
#include "VornDocKit/Blocks/Search/VornSearch.h"

namespace VornDocKit {

class BlockRegistry;

class SearchBlockView : public VornSearch {
    Q_OBJECT
public:
    SearchBlockView(QString source, std::optional<QString> placeholder, QWidget* parent = nullptr);
    void setInputs(QString source, std::optional<QString> placeholder);

    static bool shouldSubmit(const QString& text) { return VornSearchStyle::shouldSubmit(text); }
    static void registerIn(BlockRegistry& registry);

protected:
    bool event(QEvent* event) override;

private:
    // The view's props for the host values in force here.
    Props propsHere() const;

    QString source_;
    std::optional<QString> placeholder_;
};

} // namespace VornDocKit
