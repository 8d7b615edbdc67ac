/*
 * Offers the open device's outputs in pairs and rebuilds the list only when the output count
 * changes.
 */
#include "OxbaneStudio/Views/Shell/OutputPairPicker.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"

namespace OxbaneStudio {

OutputPairPicker::OutputPairPicker(AppModel& model, qint64 selection, QWidget* parent)
    : StudioPicker({}, QVariant::fromValue(selection), faceWidth, parent), model_(model) {
    refresh();
}

QList<StudioPicker::Option> OutputPairPicker::options(qint64 outputs) {
    // An exclusive bound: 5 outputs give 4, so pairs start at 0 and 2; 0 to 2 outputs give 1,
    // which leaves just Out 1–2.
    const qint64 last = outputs > 2 ? outputs - 1 : 1;
    QList<Option> list;
    for (qint64 first = 0; first < last; first += 2)
        list << Option{QVariant::fromValue(first), QStringLiteral("Out %1\u2013%2").arg(first + 1).arg(first + 2)};
    return list;
}

void OutputPairPicker::refresh() {
    const qint64 outputs = model_.device ? model_.device->outputChannels() : 0;
    // The count starts at -1, so the first call passes even with no device.
    if (outputs == outputs_) return;
    outputs_ = outputs;
    setOptions(options(outputs));
}

}  // namespace OxbaneStudio
