#pragma once
// The reference list: a heading over one line per reference, each line as the parser formatted it, read
// as inline Markdown. Without entries it draws nothing and takes no space: it stays hidden whoever asks
// to show it.
#include "VornDocKit/Blocks/Bibliography/VornBibliographyStyle.h"

#include "VornDocKit/Primitives/VornDocCollapsingView.h"

class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class VornDocProseText;

class VornBibliography : public VornDocCollapsingView {
    Q_OBJECT
public:
    struct Props {
        QString heading;
        QList<VornReferenceEntry> entries;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornBibliography(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornBibliographyStyle style() const { return VornBibliographyStyle::resolve(props_.heading, props_.entries.size()); }
    QLabel* headingLabel() const { return heading_; }
    // The drawn lines, in row order, each named "bibliography.entry" with its row id as a property.
    QList<VornDocProseText*> entryViews() const;

protected:
    bool drawsNothing() const override { return style().isEmpty; }

private:
    void refresh();

    Props props_;
    QLabel* heading_;
    QWidget* list_;
    // What each entry line stands for, in order.
    QList<VornBibliographyStyle::Row> shownRows_;
};

} // namespace VornDocKit
