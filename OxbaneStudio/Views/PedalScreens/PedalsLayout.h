#pragma once
// The pedal screens' two layouts (pedals standing on shelves, or rows) and the switch between them.
#include <QString>
#include <QWidget>

namespace OxbaneStudio {

class ToggleChip;

enum class PedalsLayout { shelves, list };

namespace PedalsLayouts {
// "list" reads as rows; any other text as shelves.
PedalsLayout fromStored(const QString& text);
QString stored(PedalsLayout layout);
}  // namespace PedalsLayouts

class PedalsLayoutSwitch : public QWidget {
    Q_OBJECT
public:
    explicit PedalsLayoutSwitch(QWidget* parent = nullptr);
    void setLayoutShown(PedalsLayout layout);
    ToggleChip* shelvesChip() const { return shelves_; }
    ToggleChip* rowsChip() const { return rows_; }

signals:
    void edited(PedalsLayout layout);

private:
    ToggleChip* shelves_;
    ToggleChip* rows_;
};

}  // namespace OxbaneStudio
