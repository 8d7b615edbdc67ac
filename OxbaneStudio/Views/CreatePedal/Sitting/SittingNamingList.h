#pragma once
// The last moment of a sitting: the night's cards, each with a name field, the knobs in words, its
// sounds to listen to and Save; and the night's listening page.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"

#include <QWidget>
#include <map>
#include <string>
#include <vector>

class QVBoxLayout;

namespace OxbaneStudio {

class CaptureField;
class StudioButton;

// "fitted · 3% from the hardware" (0 without an error figure), or "captured, no model".
QString namingFitText(const RuruvavOzed::SittingRecord::Card& card);

class SittingNamingList : public QWidget {
public:
    explicit SittingNamingList(CaptureSession& session, QWidget* parent = nullptr);
    void refresh();

    // The texts typed so far, by card number; they live as long as the list.
    std::map<int, std::string> names;
    std::map<int, std::string> knobs;

private:
    void rebuild();
    struct Row {
        int number;
        CaptureField* name;
        CaptureField* knobs;
        StudioButton* save;
        std::vector<std::pair<CaptureSession::SittingCardSound, StudioButton*>> sounds;
    };

    CaptureSession& session_;
    QVBoxLayout* layout_;
    std::string shown_;
    bool built_ = false;
    std::vector<Row> rows_;
};

} // namespace OxbaneStudio
