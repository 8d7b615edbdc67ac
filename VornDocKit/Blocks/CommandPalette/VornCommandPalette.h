#pragma once
// The command picker: a chip that names the palette and wears the authored shortcut as a tag, and the
// commands grouped under their heads, each row showing the action it would run. As a sheet the chip
// opens a modal sheet with a live search field over the grouped list; inline the list is drawn under a
// static chip, narrowed by the authored query. Choosing a row hands the command to the host; the palette
// runs nothing itself.
#include "VornDocKit/Blocks/CommandPalette/VornCommandPaletteSheetList.h"
#include "VornDocKit/Blocks/CommandPalette/VornCommandPaletteStyle.h"

#include "Platform/ViewKit/Layout.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace VornDocKit {

class VornCommandPalette : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QList<VornCommandItem> items;
        std::optional<QString> trigger;
        QString query;
        VornCommandPaletteStyle::Presentation presentation = VornCommandPaletteStyle::Presentation::sheet;
        // Present: the palette is wired, and a chosen command is handed here (from the event loop).
        std::function<void(const VornCommandItem&)> onSelect;
    };

    explicit VornCommandPalette(Props props, QWidget* parent = nullptr);
    ~VornCommandPalette() override;

    // New inputs: a new query, or new items, put the search text back to the query.
    void setProps(Props props);
    const Props& props() const { return props_; }
    // Resolved over the live search text.
    VornCommandPaletteStyle style() const;
    const QString& typed() const { return typed_; }
    void setTyped(const QString& text);

    bool isPresented() const { return presented_; }
    // Opens the sheet (the sheet presentation's chip does this when pressed) and closes it.
    void present();
    void dismiss();

    QWidget* chip() const { return chip_; }
    // The inline list, present while the palette draws one.
    QWidget* list() const { return list_; }
    Platform::ViewKit::Sheet* sheet() const { return sheet_; }
    QLineEdit* searchField() const { return search_; }
    // The rows drawn inline, in group order.
    QList<QWidget*> rows() const;
    // The open sheet's list of heads and commands, made with the sheet.
    VornCommandPaletteSheetList* sheetList() const { return sheetList_; }

private:
    void redraw();
    void fillList(QWidget* holder, QVBoxLayout* column, const VornCommandPaletteStyle& resolved);
    void buildSheet(const VornCommandPaletteStyle& resolved);
    void choose(const VornCommandItem& item);

    Props props_;
    QString typed_;
    bool presented_ = false;
    QWidget* chip_ = nullptr;
    QWidget* list_ = nullptr;
    // A child of the window the palette is in, which may go first.
    QPointer<Platform::ViewKit::Sheet> sheet_;
    QLineEdit* search_ = nullptr;
    QPointer<VornCommandPaletteSheetList> sheetList_;
};

} // namespace VornDocKit
