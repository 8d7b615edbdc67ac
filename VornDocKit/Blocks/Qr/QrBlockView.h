#pragma once
// The `::qr` block as a document draws it: the plate of the authored mode; a scan plate whose on-resolve
// action is a route posts that route when clicked, and every other plate is inert.
#include "VornDocKit/Blocks/Qr/VornQr.h"

namespace VornDocKit {

class BlockRegistry;

class QrBlockView : public QWidget {
    Q_OBJECT
public:
    QrBlockView(QString mode, std::optional<QString> onResolve, QWidget* parent = nullptr);

    void setInputs(QString mode, std::optional<QString> onResolve);
    VornQr* qr() const { return qr_; }

    static bool isScanMode(const std::optional<QString>& mode);
    // What a click does: post the trimmed route of a scan plate's on-resolve, or nothing at all.
    static std::function<void()> activation(const QString& mode, const std::optional<QString>& onResolve);
    static void registerIn(BlockRegistry& registry);

private:
    VornQr* qr_;
};

} // namespace VornDocKit
