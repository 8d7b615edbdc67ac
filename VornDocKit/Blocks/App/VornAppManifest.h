#pragma once
// The app manifest band: the app's glyph and name, its deployment facts as chips and the body's leading
// prose, over the manifest's child blocks drawn as themselves. It hosts them and runs nothing; without
// children the placard stands under the head. The children are widgets someone else drew (the adapter
// through the dispatcher, the gallery from code); a new set of facts rebuilds the head only, so the
// children keep their state.
#include "VornDocKit/Blocks/App/VornAppManifestStyle.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class VornDocChipRows;
class VornDocChromeEmptyState;

class VornAppManifest : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> name;
        std::optional<QString> binary;
        std::optional<QString> region;
        std::optional<std::uint32_t> port;
        std::optional<QString> platform;
        std::optional<QString> auth;
        QString content;
        friend bool operator==(const Props&, const Props&) = default;
    };

    // The manifest owns `children` from here on.
    explicit VornAppManifest(Props props, const QList<QWidget*>& children = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornAppManifestStyle style() const;

    // Where the children stand, in order; whoever adds or removes them calls childrenChanged after.
    QVBoxLayout* childrenLayout() const { return childLayout_; }
    void childrenChanged();
    int childCount() const;

    VornDocAccessibleGroup* head() const { return head_; }
    VornDocChipRows* chipRows() const { return chips_; }
    QLabel* subtitle() const { return subtitle_; }
    VornDocChromeEmptyState* placard() const { return placard_; }
    QColor fillColor() const;

protected:
    // For a view that puts the children in place first: nothing is built until it calls childrenChanged,
    // so the head is made once, for the children it will stand over.
    struct Unbuilt {};
    VornAppManifest(Props props, Unbuilt, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    QVBoxLayout* column_;
    QWidget* childBox_;
    QVBoxLayout* childLayout_;
    VornDocAccessibleGroup* head_ = nullptr;
    VornDocChipRows* chips_ = nullptr;
    QLabel* subtitle_ = nullptr;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
