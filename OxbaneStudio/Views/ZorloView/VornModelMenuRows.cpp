/*
 * Builds the model menu as a column of widgets and throws the whole column away whenever the
 * store's lists or choice change. Data runs one way: rebuild reads the store's entries and makes
 * rows, a click calls back into the store, and the store's changed signal leads to the next
 * rebuild. No row therefore keeps state that must outlive a rebuild. Each row is also marked with
 * its kind for the accessible menu.
 */
#include "OxbaneStudio/Views/ZorloView/VornModelMenuRows.h"

#include "Platform/ViewKit/AccessibleMenu.h"
#include "Platform/ViewKit/AfterRelease.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Symbols.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace OxbaneStudio {

namespace {

using Platform::ViewKit::AccessibleMenu::Row;
using Platform::ViewKit::AccessibleMenu::mark;

// A row that picks a model: its title and, when it is the pick, a check mark.
class PickRow : public QAbstractButton {
public:
    // With marks the row is a checkable pick; without, it is a plain menu item that never shows
    // which model is chosen.
    PickRow(const QString& title, bool picked, bool marks, QWidget* parent) : QAbstractButton(parent), marks_(marks)
    {
        setText(title);
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(26);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The picked row reads as checked to assistive technology, as a pick among a menu's items does.
        setCheckable(marks);
        // Must follow setCheckable, since Qt ignores setChecked on a button that isn't checkable.
        setChecked(marks && picked);
        mark(this, marks ? Row::pick : Row::item);
    }
    QSize sizeHint() const override
    {
        // The 40 covers the 36 that painting takes off for margins and check mark, plus 4 to
        // spare: a text 120 wide asks for 160 and gets a text box of 124, so it isn't elided at
        // its own size.
        return {int(QFontMetrics(VornDocKit::VornDocTypography::body()).horizontalAdvance(text())) + 40, 26};
    }

protected:
    // A click must not flip the check mark by itself. The mark shows the store's choice, and it
    // moves when the choice changes and the rows are built again.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Chrome::accentSoft.resolve(this));
            painter.drawRoundedRect(QRectF(rect()), 5, 5);
        }
        painter.setFont(VornDocKit::VornDocTypography::body());
        painter.setPen(Chrome::text.resolve(this));
        // The text box ends 30 points before the right edge and the check mark starts 22 before
        // it, so a long title never runs under the mark.
        painter.drawText(QRectF(6, 0, width() - 36, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(painter.font()).elidedText(text(), Qt::ElideRight, width() - 36));
        if (marks_ && isChecked())
            Symbols::draw(painter, QRectF(width() - 22, (height() - 14) / 2.0, 14, 14), QStringLiteral("checkmark"), Chrome::accent.resolve(this));
    }

private:
    bool marks_;
};

ChromeLabel* heading(const QString& text, QWidget* parent)
{
    QFont font = VornDocKit::VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    auto* label = new ChromeLabel(text, font, Chrome::faint, parent);
    label->setContentsMargins(6, 8, 6, 2);
    label->setObjectName(QStringLiteral("panel.vorny.model.heading"));
    mark(label, Row::heading);
    return label;
}

ChromeLabel* menuLine(const QString& text, QWidget* parent)
{
    auto* label = new ChromeLabel(text, VornDocKit::VornDocTypography::meta(), Chrome::muted, parent);
    // Lines of this kind can be whole sentences, such as a server's error, so they wrap instead of
    // widening the menu.
    label->setWordWrap(true);
    label->setContentsMargins(6, 2, 6, 2);
    mark(label, Row::text);
    return label;
}

ChipButton* plainButton(const QString& text, QWidget* parent)
{
    // Only the height is fixed. The width is the text's plus 6 on either side, and callers add the
    // button with AlignLeft so the column doesn't place it in the middle.
    ChipButton::Look look;
    QFont font = VornDocKit::VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    look.font = font;
    look.foreground = Chrome::accent;
    look.padding = 6;
    look.height = 24;
    auto* button = new ChipButton(text, look, parent);
    mark(button, Row::item);
    return button;
}

} // namespace

// The store is held by reference and read from the click handlers too, so it must outlive this
// widget.
VornModelMenuRows::VornModelMenuRows(VornChatStore& store, bool marksPick, std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent), store_(store), marksPick_(marksPick), openSettings_(std::move(openSettings))
{
    setObjectName(QStringLiteral("panel.vorny.modelMenu"));
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(1);
    // The lists change while the menu stands (the servers' models are read again each time it
    // opens): a row pressed keeps its click, the rows built anew once the button is let go.
    auto* held = new Platform::ViewKit::AfterRelease(this, [this] { rebuild(); });
    connect(&store_, &VornChatStore::changed, this, [held](VornChatStore::Field field) {
        using F = VornChatStore::Field;
        // Other fields are ignored, so changes elsewhere in the chat don't replace the rows under
        // the pointer. If rebuild comes to read another part of the store, its field belongs in
        // this test.
        if (field == F::devices || field == F::deviceCatalogs || field == F::catalog || field == F::choice)
            held->request();
    });
    // The first build is direct: there are no rows yet whose press could be lost.
    rebuild();
}

void VornModelMenuRows::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Asks the store anew at each showing. The rows already built stay up meanwhile, and a change
    // in the lists replaces them through the changed signal.
    store_.refreshRoster(false);
}

void VornModelMenuRows::rebuild()
{
    // The old rows leave the screen at once; they are deleted once the events already sent to them
    // have been handled.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // takeAt hands over the layout item but not its widget, which is still a child of this
        // one, so the two are released separately. The stretch at the end has no widget and is
        // just deleted.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Adds one clickable model row. The click handler keeps its own copy of choice, because
    // callers pass a temporary that is gone long before the click.
    const auto pick = [this](const QString& title, const VornModelChoice& choice, const QString& identifier) {
        auto* row = new PickRow(title, store_.choice() == choice, marksPick_, this);
        row->setObjectName(identifier);
        connect(row, &QAbstractButton::clicked, this, [this, choice] { store_.select(choice); });
        rows_->addWidget(row);
    };
    for (const VornModelMenuEntry& entry : store_.menuEntries()) {
        if (const auto* device = std::get_if<VornModelMenuEntry::Device>(&entry.value)) {
            const VornInferenceDevice& d = device->device;
            rows_->addWidget(heading(d.name + (d.isThisMachine ? QStringLiteral(" \u00B7 this computer") : QString()), this));
            // An offline server gets its reason and a retry button, and the continue skips its
            // catalogue, so models read earlier aren't offered.
            if (!d.isOnline) {
                rows_->addWidget(menuLine(VornModelChoiceCopy::offline(d), this));
                auto* retry = plainButton(QStringLiteral("Try again"), this);
                // The same name serves the failed catalogue below. A server takes only one of the
                // two branches in a build, so each server has at most one such button.
                retry->setObjectName(QStringLiteral("panel.vorny.model.retry.") + d.id);
                // Reads the whole roster again, as the server itself is out of reach; the retry
                // for a failed catalogue reloads just that server.
                connect(retry, &QAbstractButton::clicked, this, [this] { store_.refreshRoster(true); });
                rows_->addWidget(retry, 0, Qt::AlignLeft);
                continue;
            }
            // A local copy: loaded and failed point into it, so it has to last through the
            // branches below.
            const VornDeviceCatalogState state = store_.deviceCatalog(d.id);
            if (const auto* loaded = std::get_if<VornCatalogLoaded<std::vector<VornDeviceModel>>>(&state)) {
                if (loaded->value.empty())
                    rows_->addWidget(menuLine(QStringLiteral("No models to list."), this));
                // Server "a1" with model "m2" gets the name "panel.vorny.model.device.a1.m2", so
                // the same model on two servers still has two names.
                for (const VornDeviceModel& model : loaded->value)
                    pick(model.displayName(), VornModelChoice::Device{d.id, model.id}, QStringLiteral("panel.vorny.model.device.") + d.id + u'.' + model.id);
            } else if (const auto* failed = std::get_if<VornCatalogFailed>(&state)) {
                rows_->addWidget(menuLine(failed->sentence, this));
                auto* retry = plainButton(QStringLiteral("Try again"), this);
                retry->setObjectName(QStringLiteral("panel.vorny.model.retry.") + d.id);
                // d belongs to the entries of this loop, while the click comes after it, so the
                // handler captures a copy of the id.
                const QString id = d.id;
                connect(retry, &QAbstractButton::clicked, this, [this, id] { store_.loadDeviceCatalog(id, true); });
                rows_->addWidget(retry, 0, Qt::AlignLeft);
            } else {
                // Covers each state that is neither loaded nor failed. The line goes away with the
                // rebuild that the arriving catalogue sets off.
                rows_->addWidget(menuLine(QStringLiteral("Reading this server's models\u2026"), this));
            }
        } else if (std::holds_alternative<VornModelMenuEntry::Router>(entry.value)) {
            rows_->addWidget(heading(QStringLiteral("Zorlo"), this));
            pick(QStringLiteral("Zorlo \u00B7 Cloud"), VornModelChoice::Auto{}, QStringLiteral("panel.vorny.model.auto"));
        } else if (const auto* others = std::get_if<VornModelMenuEntry::Others>(&entry.value)) {
            rows_->addWidget(heading(QStringLiteral("Other providers"), this));
            for (const VornModelRow& row : others->rows) {
                const QString identifier = QStringLiteral("panel.vorny.model.cloud.") + row.id;
                // A row without a model can't be chosen: it becomes a plain line, under the same
                // kind of name and with the same wording as a row that can.
                if (row.model) {
                    pick(VornModelChoiceCopy::otherRowLine(row), VornModelChoice::Cloud{row.id}, identifier);
                } else {
                    auto* plain = menuLine(VornModelChoiceCopy::otherRowLine(row), this);
                    plain->setObjectName(identifier);
                    rows_->addWidget(plain);
                }
            }
            rows_->addWidget(menuLine(QStringLiteral("Zorlo picks the best model for each turn. Pick one here to use it for every turn."), this));
        } else {
            auto* rule = new QWidget(this);
            rule->setFixedHeight(1);
            rule->setObjectName(QStringLiteral("panel.vorny.model.divider"));
            rule->setAutoFillBackground(false);
            mark(rule, Row::separator);
            rows_->addWidget(rule);
            auto* add = plainButton(QStringLiteral("Add a model server\u2026"), this);
            add->setObjectName(QStringLiteral("panel.vorny.model.addLocalAI"));
            connect(add, &QAbstractButton::clicked, this, [this] {
                // The callback is optional, and calling an empty std::function would throw.
                if (openSettings_)
                    openSettings_();
            });
            rows_->addWidget(add, 0, Qt::AlignLeft);
        }
    }
    // Takes the spare height, so the rows stay packed at the top when the menu is taller than they
    // are.
    rows_->addStretch(1);
    // Qt shows a child added to a widget on screen only on a later turn of the event loop, and until
    // then the layout counts it as absent: the standing menu shrank to its buttons and grew again on
    // every rebuild, and a click that came in between landed where its item no longer stood. The new
    // rows show at once, so the first layout pass already has their height.
    if (isVisible())
        for (int i = 0; i < rows_->count(); ++i)
            if (QWidget* widget = rows_->itemAt(i)->widget())
                widget->show();
}

} // namespace OxbaneStudio
