#pragma once
// The chats face's list: the store's sections under their day headings, in a scroll area that builds
// rows only where it shows them. Every heading has one height and every row another, so the list's
// length and each line's place are sums; a filter keystroke over thousands of chats then costs the
// model's filtering and the few rows in view, not a widget per chat.
#include "OxbaneStudio/Model/Zorlo/VornChatList.h"

#include "VornDocKit/Blocks/Row/VornRow.h"

#include <QHash>
#include <QAbstractScrollArea>
#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

namespace OxbaneStudio {

// "5 minutes ago", "yesterday", "3 weeks ago": how long before `now` a date lies, in English.
QString vornRelativeDate(const QDateTime& date, const QDateTime& now);

// One line of the chat list: a thin adapter over the kit's row with a menu to open, rename and delete.
struct VornChatListRow {
    QString title;
    std::optional<QDateTime> date;
    bool isTurning = false;
    bool isOpen = false;
    QString identifier;
    // What the row stands for (a chat's or a past conversation's id): its menu's commands are bound to it.
    QString subject;
    std::function<void()> open;
    std::function<void()> rename; // none: no "Rename…"
    std::function<void()> remove;

    VornDocKit::VornRow::Props props(const QDateTime& now) const;
    VornDocKit::VornRow* make(const QDateTime& now, QWidget* parent) const;
};

class VornyChatList : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The values of one row: the chat (or, `past`, the past conversation) `index` of `section`'s.
    using RowMaker = std::function<VornChatListRow(const VornChatListSection& section, bool past, int index)>;

    explicit VornyChatList(RowMaker rowMaker, QWidget* parent = nullptr);
    ~VornyChatList() override;

    // The sections to show, their dates read against `now`. With none, `empty` is shown in their place,
    // `emptyGap` below the list's top margin (the list owns it).
    void setSections(std::vector<VornChatListSection> sections, const QDateTime& now, QWidget* empty = nullptr,
                     int emptyGap = 0);
    // Lines in the list, shown or not: headings and rows.
    int lineCount() const { return int(lines_.size()); }
    // How tall the whole list is, shown or not.
    int contentHeight() const;

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Line {
        int section;
        int index; // -1: the section's heading
        bool past;
        int top;
    };
    void measure(int width);
    int emptyHeight() const;
    void updateRange();
    // Builds the lines in view that have no widget yet, moves the others to their places and drops
    // the widgets of lines gone from view.
    void place();

    RowMaker rowMaker_;
    std::vector<VornChatListSection> sections_;
    QDateTime now_;
    std::vector<Line> lines_;
    QWidget* empty_ = nullptr;
    int emptyGap_ = 0;
    int headingHeight_ = 0;
    int rowHeight_ = 0;
    int measuredWidth_ = -1;
    // The widgets on the canvas, by what they show: a line whose values are unchanged keeps its widget.
    QHash<QString, QWidget*> shown_;
};

} // namespace OxbaneStudio
