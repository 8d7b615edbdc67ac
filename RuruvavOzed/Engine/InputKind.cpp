/*
 * Classifies an input by its channel name first and its interface model second, and gives each
 * kind its label. Both tests ignore case, and an input that neither recognises is analog.
 */
#include "RuruvavOzed/Engine/InputKind.h"

#include "RuruvavOzed/Engine/InterfaceMap.h"

#include <QString>

namespace RuruvavOzed {

std::string InputKind::label() const
{
    switch (value_) {
    case front:
        return "Front \u00B7 mic / instrument";
    case line:
        return "Rear \u00B7 line";
    case digital:
        return "Digital (S/PDIF)";
    case loopback:
        return "Loopback (the computer's playback)";
    case analog:
        break;
    }
    return "Input";
}

InputKind InputKind::of(const std::string& model, const std::string& channelName, int64_t channel)
{
    // The name tests come first, so a loopback or digital input is recognised on any interface.
    QString name = QString::fromStdString(channelName).toLower();
    if (name.contains(QStringLiteral("loop")))
        return loopback;
    for (const char* word : {"spdif", "s/pdif", "adat", "digital"})
        if (name.contains(QLatin1String(word)))
            return digital;
    // A known model decides by channel number: on a "Scarlett 8i6" channel 1 is front and channel
    // 2 is line.
    if (auto map = InterfaceMap::matching(model, InterfaceMap::known()))
        return map->kind(channel);
    return analog;
}

} // namespace RuruvavOzed
