#include "VornDocKit/Blocks/Route/VornRoute.h"

#include "VornDocKit/Blocks/Code/VornCode.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocPropertiesLedger.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace VornDocKit {

namespace RouteM = VornRouteMetrics;

namespace {

// The pill and the path: one spoken element reading "GET /api/tasks"; a long path wraps beside the pill.
class RouteHead final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    RouteHead(const VornRouteStyle& style, QWidget* parent) : QWidget(parent), label_(style.accessibilityLabel)
    {
        setObjectName(QStringLiteral("route.head"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(qRound(RouteM::headSpacing));
        pill = new VornDocMethodPill(style.verb, this);
        path = new VornDocProseText({style.path, {}}, {VornDocTypography::bodyCode(), VornDocProseText::Ink::primary}, this);
        path->setObjectName(QStringLiteral("route.path"));
        QSizePolicy grows(QSizePolicy::Expanding, QSizePolicy::Preferred);
        grows.setHeightForWidth(true);
        path->setSizePolicy(grows);
        // The first baselines meet: whichever text sits higher is lowered to the other's.
        QFont pillFont = VornDocTypography::meta();
        pillFont.setWeight(QFont::Bold);
        const qreal pillBaseline = RouteM::pillPaddingVertical + QFontMetricsF(pillFont).ascent();
        const int lift = qRound(path->firstAscent() - pillBaseline);
        auto* pillColumn = new QVBoxLayout;
        pillColumn->setContentsMargins(0, std::max(0, lift), 0, 0);
        pillColumn->addWidget(pill);
        pillColumn->addStretch(1);
        if (lift < 0) path->setContentsMargins(0, -lift, 0, 0);
        row->addLayout(pillColumn);
        row->addWidget(path, 1, Qt::AlignTop);
        AccessibleControl::install();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return label_; }
    bool accessibleChildrenHidden() const override { return true; }

    VornDocMethodPill* pill = nullptr;
    VornDocProseText* path = nullptr;

private:
    QString label_;
};

}  // namespace

VornRoute::VornRoute(Props props, QWidget* parent) : VornDocCard(Reading::headOnly, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("route"));
    refresh();
}

void VornRoute::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornRoute::refresh()
{
    const VornRouteStyle resolved = style();
    ledger_ = nullptr;
    handler_ = nullptr;
    prose_ = nullptr;
    showFrame(RouteM::spacing, RouteM::padding);

    auto* head = new RouteHead(resolved, this);
    head_ = head;
    pill_ = head->pill;
    path_ = head->path;
    add(head);

    if (!resolved.metaRows.isEmpty()) {
        QList<VornDocLedgerRow> rows;
        for (const VornRouteStyle::MetaRow& row : resolved.metaRows) rows.append({int(rows.size()), row.label, row.value});
        ledger_ = new VornDocPropertiesLedger(rows, RouteM::metaLabelWidth, RouteM::metaSpacing, RouteM::headSpacing, this,
                                              VornDocTypography::bodyCode());
        ledger_->setObjectName(QStringLiteral("route.ledger"));
        add(ledger_);
    }
    if (resolved.hasHandler && props_.handler) {
        // The source exactly as written: its indentation and blank lines are the listing's.
        handler_ = new VornCode({*props_.handler, VornRouteStyle::handlerLanguage(), std::nullopt, {}}, this);
        handler_->setObjectName(QStringLiteral("route.handler"));
        add(handler_);
    }
    if (resolved.hasContent) {
        prose_ = new VornDocProseText(VornDocProseText::reflowedInline(props_.content),
                                      {VornDocTypography::body(), VornDocProseText::Ink::secondary, 3, true}, this);
        prose_->setObjectName(QStringLiteral("route.prose"));
        QSizePolicy grows(QSizePolicy::Expanding, QSizePolicy::Preferred);
        grows.setHeightForWidth(true);
        prose_->setSizePolicy(grows);
        add(prose_);
    }
    finish();
}

}  // namespace VornDocKit
