#pragma once
// The `::hours` block as a document draws it: the parsed rows widened into the card's own, and today's
// weekday from the machine's clock and zone each time the renderer draws the block. The block's own
// `timezone` only captions the card: which day is marked follows the machine.
#include "VornDocKit/Blocks/Hours/VornHours.h"

#include "VorndocRender/generated/NativeRecords.h"

#include <QDateTime>
#include <QTimeZone>

namespace VornDocKit {

class BlockRegistry;

class HoursBlockView : public QWidget {
    Q_OBJECT
public:
    explicit HoursBlockView(const VorndocRender::block::Hours& parsed, QWidget* parent = nullptr);

    void setInputs(const VorndocRender::block::Hours& parsed);
    VornHours* hours() const { return hours_; }

    static VornHoursRow row(const VorndocRender::NativeHoursRow& row);
    static QList<VornHoursRow> rows(const std::vector<VorndocRender::NativeHoursRow>& rows);
    // 0 = Sunday to 6 = Saturday: the weekday of `instant` in `zone`.
    static int today(const QDateTime& instant, const QTimeZone& zone);

    static void registerIn(BlockRegistry& registry);

private:
    static VornHours::Props props(const VorndocRender::block::Hours& parsed);
    VornHours* hours_;
};

} // namespace VornDocKit
