#pragma once
// The export sheet: the options of one package (what boarded tracks carry, the loudness target,
// a mix without vocals, rides printed into the stems, the DistroKid file) and the Export button
// that hands them to the controller. The target is the song's master setting and changes at once.

#include "RuruvavOzed/Export/ExportOptions.h"

#include <QWidget>

#include <cstdint>
#include <set>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace OxbaneStudio {

class AppModel;
class StudioPicker;

class ExportSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* distroKidKey = "exportDistroKid";
    static constexpr const char* noVocalsKey = "exportNoVocals";
    static constexpr const char* ridesIntoStemsKey = "exportRidesIntoStems";
    static constexpr int width = 480;

    explicit ExportSheet(AppModel& model, QWidget* parent = nullptr);

    // What Export hands to the controller now.
    RuruvavOzed::ExportOptions options() const;
    const std::set<std::int64_t>& leftOut() const { return leftOut_; }
    void setStems(RuruvavOzed::ExportStems stems);
    void setTargetID(const QString& id);
    void setLeftOut(std::int64_t track, bool out);
    void cancel();
    void exportPackage();

signals:
    // The sheet is done (Cancel or Export); its presenter closes it.
    void dismissed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    QLabel* note(const QString& text, bool wraps);
    QLabel* heading(const QString& text);
    QCheckBox* storedCheckbox(const QString& title, const char* key, const QString& tip);

    AppModel& model_;
    QVBoxLayout* column_;
    RuruvavOzed::ExportStems stems_ = RuruvavOzed::ExportStems::both;
    std::set<std::int64_t> leftOut_;
    bool rebuilding_ = false;
};

} // namespace OxbaneStudio
