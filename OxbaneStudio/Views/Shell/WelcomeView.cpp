#include "OxbaneStudio/Views/Shell/WelcomeView.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/OpeningMark.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Shell/BrandMark.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/LocalPath.h"
#include "Platform/ViewKit/Shapes.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace OxbaneStudio {

using namespace Platform::ViewKit;

namespace {

// The brand block reads as one element, "Oxbane Studio", whatever it draws.
class BrandBlock : public QWidget {
public:
    using QWidget::QWidget;
};

class BrandBlockAccessible : public QAccessibleWidget {
public:
    explicit BrandBlockAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QStringLiteral("Oxbane Studio") : QString();
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* brandBlockFactory(const QString&, QObject* object) {
    if (auto* widget = dynamic_cast<BrandBlock*>(object)) return new BrandBlockAccessible(widget);
    return nullptr;
}

// One recent song: its name in the button's label colour, then its folder in the caption font and
// `muted`, on a quiet button's ground. While the song it names is opening, the row is held down and
// shows that it is opening where the folder stood.
class RecentRow : public HoverButton {
public:
    RecentRow(const std::string& path, QWidget* parent)
        : HoverButton(parent), path_(path), name_(WelcomeView::recentName(path)), folder_(WelcomeView::recentFolder(path)),
          opening_(new OpeningMark(this, 11)) {
        setObjectName(QStringLiteral("recent:") + QString::fromStdString(path));
        setAccessibleName(name_);
        setAccessibleDescription(folder_);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    const std::string& path() const { return path_; }
    void setOpening(bool opening) { opening_->set(opening); }
    QSize sizeHint() const override {
        const QFontMetricsF name(nameFont()), folder(folderFont());
        // As wide as either caption, so that the list does not move when the row starts opening.
        const double caption = std::max(folder.horizontalAdvance(folder_), opening_->width(folderFont()));
        const double width = name.horizontalAdvance(name_) + gap + caption + 2 * insetX;
        return {int(std::ceil(width)), int(std::ceil(name.height() + 2 * insetY))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const StudioPalette palette = studioPalette(this);
        const ButtonLook look = StudioButtonStyle{StudioButtonStyle::Weight::quiet}.look(palette, isEnabled(),
                                                                                         isDown() || opening_->on(), hovered());
        painter.setOpacity(look.opacity);
        Shape::rounded(6).fill(painter, rect(), look.ground);
        const QRectF box = QRectF(rect()).adjusted(insetX, insetY, -insetX, -insetY);
        const double nameWidth = QFontMetricsF(nameFont()).horizontalAdvance(name_);
        painter.setFont(nameFont());
        painter.setPen(look.label);
        painter.drawText(QRectF(box.left(), box.top(), nameWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, name_);
        const QRectF folderBox(box.left() + nameWidth + gap, box.top(), box.width() - nameWidth - gap, box.height());
        if (opening_->on()) {
            opening_->paint(painter, folderBox, folderFont(), palette.muted, false);
            return;
        }
        painter.setFont(folderFont());
        painter.setPen(palette.muted);
        painter.drawText(folderBox, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(folderFont()).elidedText(folder_, Qt::ElideMiddle, folderBox.width()));
    }

private:
    static constexpr double insetX = 6, insetY = 5, gap = 8;
    static QFont nameFont() { return Fonts::system(12, QFont::Medium); }
    static QFont folderFont() { return Fonts::system(10); }
    std::string path_;
    QString name_, folder_;
    OpeningMark* opening_;
};

}  // namespace

// Open Song…: while the song picked in its panel is opening, held down with "Opening…" in place of
// its title, as wide as before; a click then asks for no other song.
class OpenSongButton : public StudioButton {
public:
    OpenSongButton()
        : StudioButton(QStringLiteral("Open Song\u2026"), StudioButtonStyle::Weight::bordered),
          opening_(new OpeningMark(this, 14)) {
        setObjectName(QStringLiteral("OpenSong"));
        setLarge(true);
    }
    bool opening() const { return opening_->on(); }
    void setOpening(bool opening) { opening_->set(opening); }
    QSize sizeHint() const override {
        QSize size = StudioButton::sizeHint();
        size.setWidth(std::max(size.width(), int(std::ceil(opening_->width(labelFont()) + 2 * insets().width()))));
        return size;
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!opening_->on()) {
            StudioButton::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ButtonLook look = StudioButtonStyle{weight()}.look(studioPalette(this), isEnabled(), true, hovered());
        painter.setOpacity(look.opacity);
        Shape::rounded(6).fill(painter, rect(), look.ground);
        const QSizeF inset = insets();
        opening_->paint(painter, QRectF(rect()).adjusted(inset.width(), inset.height(), -inset.width(), -inset.height()),
                        labelFont(), look.label, true);
        Shape::rounded(6).strokeInside(painter, rect(), look.border, 1);
    }

private:
    OpeningMark* opening_;
};

WelcomeView::WelcomeView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("WelcomeView"));
    // It holds the keyboard when nothing in it does (Return is New Song…), but it is no place Tab
    // stops at: there is nothing in it to read or press but its controls.
    setFocusPolicy(Qt::ClickFocus);
    AccessibleControl::install();
    static const bool installed = [] {
        QAccessible::installFactory(brandBlockFactory);
        return true;
    }();
    (void)installed;

    auto* brand = new BrandBlock;
    brand->setObjectName(QStringLiteral("WelcomeBrand"));
    auto* wordmark = new BrandMark(Brand::Mark::wordmark, false);
    wordmark->setObjectName(QStringLiteral("WelcomeWordmark"));
    wordmark->setHeight(wordmarkHeight);
    auto* product = new StudioText(QStringLiteral("Studio"), Fonts::system(22, QFont::DemiBold));
    auto* brandStack = vstack(10, {wordmark, product}, brand);
    brandStack->setAlignment(wordmark, Qt::AlignHCenter);
    brandStack->setAlignment(product, Qt::AlignHCenter);

    auto* purpose = new StudioText(
        QStringLiteral("Set a tempo, record to the click, export a package that drops into Live at bar 1."),
        Fonts::system(13), &StudioPalette::muted);
    purpose->setObjectName(QStringLiteral("WelcomePurpose"));

    auto* newSong = new StudioButton(QStringLiteral("New Song\u2026"), StudioButtonStyle::Weight::filled);
    newSong->setObjectName(QStringLiteral("NewSong"));
    auto* openSong = new OpenSongButton;
    openSong_ = openSong;
    newSong->setLarge(true);
    connect(newSong, &QAbstractButton::clicked, this, [this] { model_.newSong(); });
    connect(openSong, &QAbstractButton::clicked, this, [this, openSong] {
        if (!openSong->opening()) model_.openSong();
    });
    auto* buttons = new QWidget;
    hstack(12, {newSong, openSong}, buttons);

    // The recent list carries its 8 points of extra space above it, so an empty list takes none.
    recents_ = new QWidget;
    recents_->setObjectName(QStringLiteral("WelcomeRecents"));
    recentRows_ = new QVBoxLayout(recents_);
    recentRows_->setContentsMargins(0, 8, 0, 0);
    recentRows_->setSpacing(2);
    recents_->setVisible(false);

    message_ = new StudioText(QString(), Fonts::system(13), &StudioPalette::warn);
    message_->setObjectName(QStringLiteral("WelcomeMessage"));

    auto* column = vstack(spacing, {nullptr, brand, purpose, buttons, recents_, message_, nullptr}, this);
    for (QWidget* item : {static_cast<QWidget*>(brand), static_cast<QWidget*>(purpose), buttons, recents_, static_cast<QWidget*>(message_)})
        column->setAlignment(item, Qt::AlignHCenter);

    connect(&model_, &AppModel::changed, this, &WelcomeView::follow);
    follow();
}

namespace {
// A path's bytes as a person reads them: a byte that is not UTF-8 shows as the replacement mark, one
// mark a byte, as the file dialogs show it.
QString shownPath(const std::string& bytes) {
    return Platform::ViewKit::LocalPath::shown(Platform::ViewKit::LocalPath::fromBytes(QByteArray::fromStdString(bytes)));
}
}  // namespace

QString WelcomeView::recentName(const std::string& path) {
    return shownPath(std::filesystem::path(path).filename().replace_extension().string());
}

QString WelcomeView::recentFolder(const std::string& path) {
    return shownPath(std::filesystem::path(path).parent_path().string());
}

void WelcomeView::follow() {
    message_->setText(QString::fromStdString(model_.message));
    // A message wider than the column is cut where it is drawn: its tooltip and a screen reader read it whole.
    message_->setToolTip(message_->text());
    message_->setAccessibleDescription(message_->text());
    // Hidden rather than empty, so no blank line and no spacing stand for it.
    message_->setVisible(!model_.message.empty());
    if (model_.recents != shownRecents_) rebuildRecents();
    // The click's answer comes in the frame after it, however long the song takes to read, where the
    // song was asked for: its row, or Open Song… for the song its panel gave. A dropped song shows
    // on the window's cover.
    const auto opening = model_.openingSong();
    const AppModel::OpenAsked asked = model_.openingAsked();
    for (int i = 0; i < recentRows_->count(); ++i)
        if (auto* row = dynamic_cast<RecentRow*>(recentRows_->itemAt(i)->widget()))
            row->setOpening(opening && asked == AppModel::OpenAsked::recentRow && opening->string() == row->path());
    openSong_->setOpening(opening && asked == AppModel::OpenAsked::openPanel);
}

void WelcomeView::rebuildRecents() {
    shownRecents_ = model_.recents;
    while (QLayoutItem* item = recentRows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    recents_->setVisible(!shownRecents_.empty());
    if (shownRecents_.empty()) return;
    auto* header = new StudioText(QStringLiteral("RECENT"), Fonts::system(10, QFont::DemiBold), &StudioPalette::muted, recents_);
    auto* headerRow = new QWidget(recents_);
    auto* headerBox = new QHBoxLayout(headerRow);
    headerBox->setContentsMargins(6, 0, 0, 0);
    headerBox->addWidget(header);
    recentRows_->addWidget(headerRow, 0, Qt::AlignLeft);
    for (const std::string& path : shownRecents_) {
        auto* row = new RecentRow(path, recents_);
        connect(row, &QAbstractButton::clicked, this, [this, path] { model_.beginOpenSong(std::filesystem::path(path)); });
        recentRows_->addWidget(row, 0, Qt::AlignLeft);
    }
}

void WelcomeView::keyPressEvent(QKeyEvent* event) {
    // New Song… is the screen's default action, whichever of its controls has the focus.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        model_.newSong();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WelcomeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!focusWidget()) setFocus();
}

void WelcomeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), studioPalette(this).background);
}

}  // namespace OxbaneStudio
