#pragma once
// A tabbed section: a strip of pill chips over a card showing the selected tab's content. The selection
// is the reader's: a chip click switches the card here (a 0.15 s ease-in-out change) and tells nobody.
// `initialSelection` is a seed, not a binding: it picks the first card, and a new seed picks again.
// Panels arrive as labels and builders of their drawn bodies; a body is built the first time its tab
// is shown and kept while the panels stay the same.
#include "Platform/ViewKit/AccessibleControl.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QTimer;

namespace VornDocKit {

class VornDocScrollStrip;

namespace VornTabsMetrics {
inline constexpr qreal spacing = 10;
inline constexpr qreal stripSpacing = 8;
inline constexpr qreal stripPaddingVertical = 2;
inline constexpr qreal chipPaddingHorizontal = 12;
inline constexpr qreal chipPaddingVertical = 6;
inline constexpr qreal underlineHeight = 2;
inline constexpr qreal underlinePaddingHorizontal = 4;
inline constexpr qreal panelPadding = 14;
inline constexpr qreal panelCornerRadius = 8;
inline constexpr qreal animationDuration = 0.15;
// Panel prose: extra space between lines.
inline constexpr qreal bodyLineSpacing = 3;
} // namespace VornTabsMetrics

struct VornTabPanel {
    using Content = std::function<QWidget*(QWidget* parent)>;
    // The label, "#" and how many earlier panels carry the same label: repeated names stay apart.
    QString id;
    QString label;
    Content content;

    static QString key(const QString& label, int ordinal) { return label + u'#' + QString::number(ordinal); }
    static VornTabPanel make(QString label, int ordinal, Content content)
    {
        QString id = key(label, ordinal);
        return {std::move(id), std::move(label), std::move(content)};
    }
};

struct VornTabsStyle {
    QStringList labels;
    int selection = 0;
    QString selectedLabel;
    bool showsStrip = false;
    bool isEmpty = true;
    int count = 0;

    static VornTabsStyle resolve(const QStringList& labels, qint64 selection);
    // Into 0…count−1: a negative index or no panels 0, past the end the last.
    static int clamp(qint64 index, qint64 count);
    friend bool operator==(const VornTabsStyle&, const VornTabsStyle&) = default;
};

class VornTabs : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::vector<VornTabPanel> panels;
        int initialSelection = 0;
    };

    explicit VornTabs(Props props, QWidget* parent = nullptr);
    // New panels keep the reader's tab; a different seed than before selects again (clamped).
    void setProps(Props props);
    const Props& props() const { return props_; }
    QStringList labels() const;
    VornTabsStyle style() const { return VornTabsStyle::resolve(labels(), selected_); }

    // What a chip click does.
    void select(int index);
    // The stored selection, unclamped.
    int selected() const { return selected_; }
    // How far the last switch has come, 0…1 on the animation clock (1 when none runs).
    double switchProgress() const;

    // How lit chip `index` is drawn, 0…1: during a switch the new chip lights as the old one fades.
    double litAmount(int index) const;

    QWidget* chip(int index) const;
    // Null while one tab or none.
    VornDocScrollStrip* strip() const { return strip_; }
    // The card (null without panels), and the drawn body of the selected panel inside it.
    QWidget* card() const { return card_; }
    QWidget* shownContent() const;

private:
    void rebuild();
    void showSelected(bool animated);
    void tick();

    Props props_;
    int selected_ = 0;
    VornDocScrollStrip* strip_ = nullptr;
    std::vector<QWidget*> chips_;
    QWidget* card_ = nullptr;
    // Built bodies by panel position; null until first shown.
    std::vector<QWidget*> contents_;
    int shown_ = -1;
    int previous_ = -1;
    double switchStart_ = -1;
    QTimer* tick_ = nullptr;
};

} // namespace VornDocKit
