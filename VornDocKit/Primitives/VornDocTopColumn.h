#pragma once
// A column of views stacked from the top, each as tall as the width it is given needs: the rest of a
// taller place stays empty below the last view. Qt's own top alignment sizes the column by the views'
// natural-width hints instead, so prose that wraps in a place narrower than its natural width kept its
// one-line height and lost its last lines. Prose blocks, documents and previews stack through it.
#include <QVBoxLayout>

namespace VornDocKit {

class VornDocTopColumn final : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;

    void setGeometry(const QRect& rect) override;
};

} // namespace VornDocKit
