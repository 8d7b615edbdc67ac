/*
 * Rebuilds the whole picker from its sources each time one of them changes, so no part is patched
 * in place. refresh() reads the rack's registry, the catalog copy held here, the stored settings
 * and the search field, passes them through lists(), and builds an empty text, rows or shelves
 * from the result. The sort, layout and kind controls do not redraw by themselves: they write a
 * setting, and the setting's change signal leads back to refresh(). The search field calls
 * refresh() directly, because its text is not stored. The static functions take their input as
 * arguments or from the settings and touch no widget.
 */
#include "OxbaneStudio/Views/FX/PedalPicker.h"

#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/FX/FXCatalog.h"
#include "OxbaneStudio/Views/FX/PickerRow.h"
#include "OxbaneStudio/Views/Interface/InterfacePieces.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/SettingValue.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace OxbaneStudio {

using Platform::ViewKit::SettingValue;
using RuruvavOzed::Pedal;
using RuruvavOzed::PedalKind;
using RuruvavOzed::PedalShelf::Group;
using RuruvavOzed::PedalSort;
using RuruvavOzed::ShopPedal;

namespace {

// The first title sits flush with the top of the list, and later ones get 14 of space above to
// part them from the section before.
StudioText* sectionTitle(const QString& text, bool first) {
    auto* title = new StudioText(text, Fonts::system(10, QFont::DemiBold), &StudioPalette::muted);
    title->setObjectName(QStringLiteral("SectionTitle"));
    title->setContentsMargins(0, first ? 0 : 14, 0, 2);
    return title;
}

}  // namespace

// A missing or unknown text falls through to the kind sort, so an old or damaged setting still
// gives a usable order.
PedalSort PedalPicker::storedSort() {
    const QString text = SettingValue::read(sortKey).toString();
    if (text == QLatin1String("name")) return PedalSort::name;
    if (text == QLatin1String("newest")) return PedalSort::newest;
    return PedalSort::kind;
}

KindFilter PedalPicker::storedFilter() { return KindFilter::fromStored(SettingValue::read(kindsOffKey).toString()); }

PedalsLayout PedalPicker::storedLayout() { return PedalsLayouts::fromStored(SettingValue::read(layoutKey).toString()); }

// Works in two steps, the kind filter and then the search, and keeps the result of both. refresh()
// needs the middle result to tell "every kind is unchecked" from "nothing matches the search", and
// to count pedals regardless of the search.
PedalPicker::Lists PedalPicker::lists(const std::vector<Pedal>& registered, const std::vector<ShopPedal>& catalog,
                                      const KindFilter& filter, const QString& search, PedalSort sort) {
    Lists out;
    for (const Pedal& p : registered)
        if (filter.isOn(RuruvavOzed::PedalShelf::kind(p))) out.visible.push_back(p);
    for (const ShopPedal& p : catalog)
        if (filter.isOn(p.kind)) out.visibleCatalog.push_back(p);
    out.groups = RuruvavOzed::PedalShelf::groups(out.visible, search.toStdString(), sort);
    out.catalogGroups = RuruvavOzed::Shop::groups(out.visibleCatalog, search.toStdString());
    // Flattens the groups rather than searching again, so this list holds the same pedals in the
    // same order as catalogGroups.
    for (const RuruvavOzed::Shop::Group& g : out.catalogGroups)
        out.matchingCatalog.insert(out.matchingCatalog.end(), g.pedals.begin(), g.pedals.end());
    // Chips come from the unfiltered input. If they came from the visible lists, switching a kind
    // off would remove its chip and leave no way to switch it on again. The order is that of
    // allCases(), whatever the sort.
    for (const PedalKind kind : PedalKind::allCases()) {
        const bool used = std::any_of(registered.begin(), registered.end(),
                                      [&](const Pedal& p) { return RuruvavOzed::PedalShelf::kind(p) == kind; }) ||
                          std::any_of(catalog.begin(), catalog.end(), [&](const ShopPedal& p) { return p.kind == kind; });
        if (used) out.chipKinds.push_back(kind);
    }
    return out;
}

// The id text has no braces, and the lookup in refresh() compares against the same form; change
// both together or a shelf item no longer finds its pedal. The second line of text is the kind and
// the part of the component name before its first colon: "Maker: Echo" gives "Maker", and a name
// without a colon is shown whole.
ShelfItem PedalPicker::shelfItem(const Pedal& pedal, const EffectsRack& rack) {
    const bool available = pedalAvailable(pedal, rack);
    const QString component = qs(pedal.componentName);
    const qsizetype colon = component.indexOf(u':');
    return {pedal.id.toString(QUuid::WithoutBraces),
            qs(pedal.name),
            PedalFaces::look(pedal, rack),
            qs(RuruvavOzed::PedalShelf::kind(pedal).title()) + QStringLiteral("  \u00B7  ") +
                (colon < 0 ? component : component.left(colon)),
            available ? std::nullopt : std::optional<QString>(QStringLiteral("not installed")),
            !available};
}

// Pass the sort that lists() was called with, since it decides how the groups are read. Sorted by
// kind, registered and catalog pedals of one kind share a shelf, registered ones first. In the
// other sorts the registered groups keep their order and the catalog follows on one shelf of its
// own.
std::vector<Shelf> PedalPicker::shelfGroups(const Lists& lists, PedalSort sort, const EffectsRack& rack) {
    std::vector<Shelf> shelves;
    if (sort == PedalSort::kind) {
        for (const PedalKind kind : PedalKind::allCases()) {
            Shelf shelf{qs(kind.title()), {}};
            // The group's kind is optional, and an empty one equals no kind, so a group without a
            // kind adds nothing in this branch.
            for (const Group& g : lists.groups)
                if (g.kind == kind)
                    for (const Pedal& p : g.pedals) shelf.items.push_back(shelfItem(p, rack));
            for (const RuruvavOzed::Shop::Group& g : lists.catalogGroups)
                if (g.kind == kind)
                    for (const ShopPedal& p : g.pedals) shelf.items.push_back(CatalogPedals::shelfItem(p));
            // Kinds with no pedal left after the filter and the search get no shelf, so no bare
            // title is shown.
            if (!shelf.items.empty()) shelves.push_back(std::move(shelf));
        }
        return shelves;
    }
    for (const Group& g : lists.groups) {
        // A group without a kind becomes a shelf without a title.
        Shelf shelf{g.kind ? std::optional<QString>(qs(g.kind->title())) : std::nullopt, {}};
        for (const Pedal& p : g.pedals) shelf.items.push_back(shelfItem(p, rack));
        shelves.push_back(std::move(shelf));
    }
    if (!lists.matchingCatalog.empty()) {
        Shelf oxbane{QStringLiteral("Oxbane"), {}};
        for (const ShopPedal& p : lists.matchingCatalog) oxbane.items.push_back(CatalogPedals::shelfItem(p));
        shelves.push_back(std::move(oxbane));
    }
    return shelves;
}

// Builds the fixed parts once; later redraws replace just the widget inside area_. The rack is
// held by reference and must outlive the picker.
PedalPicker::PedalPicker(EffectsRack& rack, std::vector<ShopPedal> catalog, QWidget* parent)
    : QWidget(parent), rack_(rack), catalog_(std::move(catalog)) {
    setObjectName(QStringLiteral("PedalPicker"));
    header_ = new StudioText(QString(), Fonts::system(10, QFont::DemiBold), &StudioPalette::muted);
    header_->setObjectName(QStringLiteral("PickerHeader"));
    catalogHeader_ = new StudioText(QString(), Fonts::system(10), &StudioPalette::muted);
    auto* headers = new QWidget;
    Platform::ViewKit::hstack(6, {header_, catalogHeader_}, headers);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("PedalSearch"));
    studioField(search_, 12);
    search_->setFixedWidth(220);
    search_->setPlaceholderText(QStringLiteral("Search by name or kind"));
    search_->setAccessibleName(QStringLiteral("Search pedals"));
    QList<StudioPicker::Option> sorts;
    // The ids given here come back through selectionEdited and are stored as they are, so
    // storedSort() has to recognise the same texts.
    for (const PedalSort sort : RuruvavOzed::PedalSorts::allCases())
        sorts << StudioPicker::Option{qs(RuruvavOzed::PedalSorts::id(sort)), qs(RuruvavOzed::PedalSorts::title(sort))};
    sort_ = new StudioPicker(sorts, QString(), 120);
    sort_->setObjectName(QStringLiteral("SortPicker"));
    layoutSwitch_ = new PedalsLayoutSwitch;
    board_ = new StudioText(QString(), Fonts::system(10), &StudioPalette::muted);
    board_->setObjectName(QStringLiteral("BoardLine"));
    using Row = Platform::ViewKit::RowArrangements::Row;
    // Both arrangements hold the same widgets: one puts everything on a single row, the other
    // moves the sort and the layout switch to a second row.
    auto* bar = new Platform::ViewKit::RowArrangements(
        {{Row{headers, search_, sort_, layoutSwitch_, nullptr, board_}},
         {Row{headers, search_, nullptr, board_}, Row{sort_, layoutSwitch_, nullptr}}},
        10, 6, QMargins());
    chips_ = new KindFilterChips;
    area_ = new InterfacePanel(QString());
    area_->setObjectName(QStringLiteral("PickerContent"));
    // An empty alignment lets the layout fill the space it is given instead of keeping to its size
    // hint.
    area_->content()->setAlignment(Qt::Alignment());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(bar);
    column->addWidget(chips_);
    column->addWidget(area_);
    // The stretch takes the spare height, so short content stays under the chips.
    column->addStretch(1);

    connect(search_, &QLineEdit::textChanged, this, &PedalPicker::refresh);
    // Writes the setting and nothing more. The handler on the notifier below does the redraw, so a
    // change to these keys from elsewhere is followed in the same way.
    connect(sort_, &StudioPicker::selectionEdited, this, [](const QVariant& id) { SettingValue::write(sortKey, id.toString()); });
    connect(layoutSwitch_, &PedalsLayoutSwitch::edited, this,
            [](PedalsLayout layout) { SettingValue::write(layoutKey, PedalsLayouts::stored(layout)); });
    connect(chips_, &KindFilterChips::edited, this, [](const KindFilter& filter) { SettingValue::write(kindsOffKey, filter.stored()); });
    connect(&SettingValue::notifier(), &SettingValue::changed, this, [this](const QString& key) {
        // Other settings report through the same notifier, and without this test each of them
        // would rebuild the picker.
        if (key == QLatin1String(sortKey) || key == QLatin1String(layoutKey) || key == QLatin1String(kindsOffKey)) refresh();
    });
    connect(&rack_, &EffectsRack::registryChanged, this, &PedalPicker::refresh);
    // Comes last because refresh() writes to the widgets created above.
    refresh();
}

void PedalPicker::setCatalog(std::vector<ShopPedal> catalog) {
    // The FX screen hands the catalog again at every registry change, which this view follows itself.
    if (catalog == catalog_) return;
    catalog_ = std::move(catalog);
    refresh();
}

QString PedalPicker::headerText() const { return header_->text(); }
// Asks isHidden() and not isVisible(), which is also false while the window has not been shown
// yet; the text can thus be read before that.
QString PedalPicker::catalogText() const { return catalogHeader_->isHidden() ? QString() : catalogHeader_->text(); }
QString PedalPicker::boardLine() const { return board_->text(); }
QString PedalPicker::emptyText() const { return empty_ ? empty_->text() : QString(); }

// Takes one reading of the settings, search and registry, then updates the header line, the
// controls and the content from it, so they agree with each other.
void PedalPicker::refresh() {
    const std::vector<Pedal>& registered = rack_.registry().pedals;
    const KindFilter filter = storedFilter();
    const PedalSort sort = storedSort();
    const PedalsLayout layout = storedLayout();
    const QString search = search_->text();
    const Lists now = lists(registered, catalog_, filter, search, sort);

    // The count follows the kind filter but not the search. With 8 registered and 3 of them in
    // switched-off kinds it reads "5 of 8"; with nothing filtered out it is just "8".
    QString count = QString::fromUtf8("PEDALS \u2014 ") + QString::number(now.visible.size());
    if (now.visible.size() != registered.size()) count += QStringLiteral(" of ") + QString::number(registered.size());
    header_->setText(count);
    // Any status other than here counts as coming: 7 matches with 4 here read "4 more in the
    // studio, 3 coming". These numbers follow the search as well as the filter.
    const auto here = std::count_if(now.matchingCatalog.begin(), now.matchingCatalog.end(),
                                    [](const ShopPedal& p) { return p.status == ShopPedal::Status::here; });
    catalogHeader_->setVisible(!now.matchingCatalog.empty());
    catalogHeader_->setText(QStringLiteral("\u00B7  Oxbane: %1 more in the studio, %2 coming")
                                .arg(here)
                                .arg(qsizetype(now.matchingCatalog.size()) - here));
    const auto current = rack_.registry().currentBoard();
    board_->setText(QString::number(rack_.registry().board().size()) + QStringLiteral(" on ") +
                    (current ? qs(current->name) : QStringLiteral("this FX Board")));
    // The controls are set from the stored values, so they show the choices the lists were made
    // with.
    sort_->setSelection(qs(RuruvavOzed::PedalSorts::id(sort)));
    layoutSwitch_->setLayoutShown(layout);
    chips_->show(filter, now.chipKinds);

    // Deletion waits for the event loop because a redraw can start inside the old content: adding
    // a catalog pedal from its button changes the registry, which calls refresh() while that
    // button is still handling its click. empty_ may point at the same widget, so it is cleared
    // too.
    if (content_) content_->deleteLater();
    empty_ = nullptr;
    QString text;
    // The order matters, from the widest cause to the narrowest. Empty sources also leave the
    // visible lists and the groups empty, so a later test placed first would give the wrong
    // reason.
    if (registered.empty() && catalog_.empty()) text = QStringLiteral("Nothing registered yet.");
    else if (now.visible.empty() && now.visibleCatalog.empty()) text = QStringLiteral("Every kind is unchecked.");
    else if (now.groups.empty() && now.catalogGroups.empty())
        text = QStringLiteral("No pedal matches \u201C") + search + QStringLiteral("\u201D.");
    if (!text.isEmpty()) {
        empty_ = new StudioText(text, Fonts::system(12), &StudioPalette::muted);
        empty_->setObjectName(QStringLiteral("PickerEmpty"));
        empty_->setContentsMargins(0, 6, 0, 6);
        content_ = empty_;
    } else if (layout == PedalsLayout::list) {
        content_ = rows(now);
    } else {
        // The shelves call the lambdas below after this function has returned, so they keep copies
        // of the pedals and not references into now. The rack is captured by reference, and this
        // is not captured at all.
        const std::vector<Pedal> visible = now.visible;
        const std::vector<ShopPedal> visibleCatalog = now.visibleCatalog;
        EffectsRack& rack = rack_;
        // The pointer returned leads into the lambda's own copy of the list and is good for as
        // long as that lambda lives.
        auto find = [visible](const QString& id) -> const Pedal* {
            for (const Pedal& p : visible)
                if (p.id.toString(QUuid::WithoutBraces) == id) return &p;
            return nullptr;
        };
        // Catalog pedals are looked up by name, so the id of a catalog shelf item has to be the
        // pedal's name.
        auto findShop = [visibleCatalog](const QString& name) -> std::optional<ShopPedal> {
            for (const ShopPedal& p : visibleCatalog)
                if (qs(p.name) == name) return p;
            return std::nullopt;
        };
        // Both callbacks try the registered pedals first and the catalog second. An id found in
        // neither gives no control and opens no details.
        auto* shelves = new PedalShelvesView(
            shelfGroups(now, sort, rack_), false,
            [&rack, find, findShop](const ShelfItem& item) -> QWidget* {
                if (const Pedal* p = find(item.id)) return new BoardChip(rack, *p, 110);
                if (const auto shop = findShop(item.id)) return new CatalogAction(rack, *shop);
                return nullptr;
            },
            [&rack, find, findShop](const ShelfItem& item) {
                if (const Pedal* p = find(item.id)) rack.setDetails(PedalDetails::of(*p, rack));
                else if (const auto shop = findShop(item.id)) rack.setDetails(PedalDetails::of(*shop, rack));
            });
        shelves->setContentsMargins(0, 10, 0, 0);
        content_ = shelves;
    }
    area_->content()->addWidget(content_);
}

// Lists the registered groups first and the catalog groups after them, even when sorted by kind,
// where the shelves would merge the two.
QWidget* PedalPicker::rows(const Lists& lists) {
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("PickerRows"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bool first = true;
    for (const Group& g : lists.groups) {
        if (g.kind)
            column->addWidget(sectionTitle(qs(g.kind->title()).toUpper() + QStringLiteral(" \u00B7 ") + QString::number(g.pedals.size()), first));
        // Cleared even when the group had no title, so a catalog title after untitled rows still
        // gets its space above.
        first = false;
        for (const Pedal& p : g.pedals) {
            column->addWidget(new PickerRow(rack_, p));
            // Puts a rule between rows and none after the last, which is recognised by its id.
            if (p.id != g.pedals.back().id) column->addWidget(new Rule);
        }
    }
    for (const RuruvavOzed::Shop::Group& g : lists.catalogGroups) {
        column->addWidget(sectionTitle(qs(g.kind.title()).toUpper() + QStringLiteral(" \u00B7 OXBANE \u00B7 ") + QString::number(g.pedals.size()), first));
        first = false;
        for (const ShopPedal& p : g.pedals) {
            column->addWidget(new CatalogRow(rack_, p));
            // Catalog pedals are compared by name here, so two rows of one group sharing the last
            // one's name would both go without a rule.
            if (p.name != g.pedals.back().name) column->addWidget(new Rule);
        }
    }
    return list;
}

}  // namespace OxbaneStudio
