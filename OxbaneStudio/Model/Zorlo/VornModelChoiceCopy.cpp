/*
 * Builds the model menu and the sentences shown around it, and decides whether and where a turn
 * can be sent. For a device's model, deviceRefusal() checks the device, then its catalogue, then
 * the address; deviceBase() gives the address to use, and both go through the same candidates in
 * the same order. For cloud choices, wire() turns the stored choice into what a request carries.
 * The remaining functions depend on their arguments alone and format names, ages, durations and
 * prices.
 */
#include "OxbaneStudio/Model/Zorlo/VornModelChoiceCopy.h"

#include "VornAPIKit/Core/VornError.h"

#include <QRegularExpression>

#include <cmath>

namespace OxbaneStudio {

using VornAPIKit::VornError;

// Device ids get a prefix so that a device called "auto" or "others" cannot clash with the fixed
// entries.
QString VornModelMenuEntry::id() const
{
    if (const auto *device = std::get_if<Device>(&value))
        return QStringLiteral("device:") + device->device.id;
    if (std::holds_alternative<Router>(value))
        return QStringLiteral("auto");
    if (std::holds_alternative<Others>(value))
        return QStringLiteral("others");
    return QStringLiteral("addLocalAI");
}

// The order is fixed: devices as given, the router, the other rows, then the entry for adding a
// local one. The group of other rows is left out when it would be empty, so the menu has at least
// two entries.
std::vector<VornModelMenuEntry> VornModelMenuEntry::entries(const std::vector<VornInferenceDevice> &devices,
                                                            const std::vector<VornModelRow> &otherRows)
{
    std::vector<VornModelMenuEntry> entries;
    for (const auto &device : devices)
        entries.push_back({Device{device}});
    entries.push_back({Router{}});
    if (!otherRows.empty())
        entries.push_back({Others{otherRows}});
    entries.push_back({AddLocalAI{}});
    return entries;
}

bool VornModelChoiceCopy::isLocalOnly(const std::optional<QString> &host)
{
    if (!host)
        return false;
    QString text = trimmedHorizontally(host->toLower());
    if (text.isEmpty())
        return false;
    // An IPv6 host may come in brackets, while the comparisons below expect it bare.
    if (text.startsWith(u'[') && text.endsWith(u']') && text.size() >= 2)
        text = text.mid(1, text.size() - 2);
    const QStringList pieces = text.split(u'.');
    static const QRegularExpression decimal(QStringLiteral("^[+-]?\\d+$"));
    // Four numeric parts are judged as an IPv4 address and nothing else: first part 127
    // (loopback), 169.254 (link-local) or all zeros. A name such as "127.a.b.c" fails the numeric
    // test and goes on to the name checks.
    if (pieces.size() == 4 && std::all_of(pieces.begin(), pieces.end(), [](const QString &p) { return decimal.match(p).hasMatch(); }))
        return pieces[0] == u"127" || (pieces[0] == u"169" && pieces[1] == u"254") || text == u"0.0.0.0";
    // Besides the name localhost and its subdomains, this covers the IPv6 loopback, the
    // unspecified address and link-local addresses beginning with "fe80:".
    return text == u"localhost" || text.endsWith(QStringLiteral(".localhost")) || text == u"::1" || text == u"::" ||
           text.startsWith(QStringLiteral("fe80:"));
}

namespace {

std::vector<std::optional<QString>> candidates(const VornInferenceDevice &device, const VornDeviceModel &model)
{
    // The server that listed the model comes first; the device's own address is the fallback.
    return {model.server, device.baseURL};
}

} // namespace

std::optional<QUrl> VornModelChoiceCopy::deviceBase(const VornInferenceDevice &device, const VornDeviceModel &model)
{
    for (const auto &candidate : candidates(device, model)) {
        const auto base = normalizedBase(candidate);
        if (!base)
            continue;
        // A loopback address means something else on every machine, so it is usable only when the
        // device is this one. For another device the search goes on: with a loopback server and a
        // network baseURL, the baseURL is returned.
        if (isLocalOnly(base->host()) && !device.isThisMachine)
            continue;
        return base;
    }
    return std::nullopt;
}

std::optional<QString> VornModelChoiceCopy::localOnlyAddress(const VornInferenceDevice &device, const VornDeviceModel &model)
{
    for (const auto &candidate : candidates(device, model)) {
        const auto base = normalizedBase(candidate);
        if (!base || !isLocalOnly(base->host()))
            continue;
        // QUrl gives -1 for an address without a port, and then the host stands alone.
        return base->port() >= 0 ? base->host() + u':' + QString::number(base->port()) : base->host();
    }
    return std::nullopt;
}

// Returns nothing when a turn can be sent, otherwise the sentence that says why not. The checks
// run from the device to the address, so the first obstacle is the one named: an offline device is
// reported as offline even if its catalogue failed too.
std::optional<QString> VornModelChoiceCopy::deviceRefusal(const std::optional<VornInferenceDevice> &device,
                                                          const VornDeviceCatalogState &catalog, const QString &modelID)
{
    if (!device)
        return QStringLiteral("That device is not in this workspace \u2014 pick another row.");
    if (!device->isOnline)
        return offline(*device);
    if (std::holds_alternative<VornCatalogIdle>(catalog) || std::holds_alternative<VornCatalogLoading>(catalog))
        return QStringLiteral("Reading this server's models\u2026");
    if (const auto *failed = std::get_if<VornCatalogFailed>(&catalog))
        return failed->sentence;
    // The other three states have returned by now. A new state added to the variant needs its own
    // branch above, or std::get throws here.
    const auto &models = std::get<VornCatalogLoaded<std::vector<VornDeviceModel>>>(catalog).value;
    const auto model = std::find_if(models.begin(), models.end(), [&](const auto &m) { return m.id == modelID; });
    if (model == models.end())
        return device->name + QStringLiteral(" no longer serves that model \u2014 pick another row.");
    if (deviceBase(*device, *model))
        return std::nullopt;
    // deviceBase() has found nothing at this point, so a local-only address found here belongs to
    // another machine.
    if (const auto loopback = localOnlyAddress(*device, *model))
        return device->name + QStringLiteral(" publishes only a loopback address (") + *loopback +
               QStringLiteral(") \u2014 nowhere this computer can send a turn.");
    return device->name + QStringLiteral(" publishes no address to send a turn to.");
}

QString VornModelChoiceCopy::offline(const VornInferenceDevice &device)
{
    // Comes first because a fresh beat with a disconnected relay gets its own wording. An unset
    // relay state does not count as disconnected.
    if (device.isRelayUnreachable())
        return relayUnreachable(device);
    if (!device.hasKnownAge())
        return device.name + QStringLiteral(" is offline.");
    return device.name + QStringLiteral(" is offline \u2014 last seen ") + lastSeen(*device.secondsSinceSeen) + u'.';
}

QString VornModelChoiceCopy::relayUnreachable(const VornInferenceDevice &device)
{
    if (!device.hasKnownAge())
        return device.name + QStringLiteral(" cannot be reached right now.");
    return device.name + QStringLiteral(" cannot be reached right now (last seen %1 s ago).").arg(*device.secondsSinceSeen);
}

// Uses the largest unit that fits and drops the remainder: 59 gives "59 s ago", 119 gives "1 min
// ago", 86399 gives "23 h ago" and 172800 gives "2 d ago".
QString VornModelChoiceCopy::lastSeen(int64_t seconds)
{
    if (seconds <= 59)
        return QString::number(seconds) + QStringLiteral(" s ago");
    if (seconds < 3600)
        return QString::number(seconds / 60) + QStringLiteral(" min ago");
    if (seconds < 86400)
        return QString::number(seconds / 3600) + QStringLiteral(" h ago");
    return QString::number(seconds / 86400) + QStringLiteral(" d ago");
}

QString VornModelChoiceCopy::deviceCatalogFailure(const std::optional<QString> &deviceName, std::exception_ptr error)
{
    const QString name = deviceName.value_or(QStringLiteral("This device"));
    const VornError mapped = VornError::from(error);
    switch (mapped.kind()) {
    // A rejection carries a code as its text. Codes not listed here leave the switch and end in
    // the general sentence at the bottom.
    case VornError::Kind::rejected:
        if (mapped.text() == u"device_offline" || mapped.text() == u"device_unreachable")
            return name + QStringLiteral(" is not answering model requests right now.");
        if (mapped.text() == u"capability_not_advertised")
            return name + QStringLiteral(" is not set up to serve models.");
        break;
    case VornError::Kind::transport:
        return name + QStringLiteral(" did not answer \u2014 is the model server running at that address?");
    // The sentence leaves out the device's name, as the missing connection is this computer's.
    case VornError::Kind::offline:
        return QStringLiteral("No network connection \u2014 the model list could not be read.");
    case VornError::Kind::unauthorized:
        return QStringLiteral("Sign in again to read ") + name + QStringLiteral("'s models.");
    default:
        break;
    }
    return name + QStringLiteral("'s model list did not load.");
}

std::optional<QString> VornModelChoiceCopy::composerName(const VornModelChoice &choice, const std::optional<VornDeviceModel> &deviceModel,
                                                         const std::optional<VornModelRow> &cloudRow)
{
    if (choice.as<VornModelChoice::Auto>())
        return QStringLiteral("Zorlo");
    // A cloud row that is not found falls back to the router's name, whereas a device model that
    // is not found gives no name at all, so the caller can tell it is unknown.
    if (choice.as<VornModelChoice::Cloud>())
        return cloudRow ? cloudRow->label : QStringLiteral("Zorlo");
    if (!deviceModel)
        return std::nullopt;
    const QString name = trimmedHorizontally(deviceModel->displayName());
    // A name of nothing but blanks counts as no name.
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

VornModelChoiceCopy::Wire VornModelChoiceCopy::wire(const VornModelChoice &choice, const std::optional<VornUIConfig> &config)
{
    // Device choices, and cloud ones before the configuration has been read, give a
    // default-constructed result.
    if (!config || choice.as<VornModelChoice::Device>())
        return {};
    Wire wire{config->defaultTier, std::nullopt};
    if (const auto *cloud = choice.as<VornModelChoice::Cloud>()) {
        // The stored row is looked up again for each request. If it has since been locked or
        // removed, no pin is set and the default tier goes out alone.
        if (const auto row = config->pinnableRow(cloud->rowID))
            wire.pin = row->id;
    }
    return wire;
}

QString VornModelChoiceCopy::greeting(const std::optional<QString> &displayName)
{
    if (displayName) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        // Skipping empty parts lets leading blanks pass: "  First Last" greets "First". A blank
        // name has no parts and gets the general greeting.
        const QStringList pieces = displayName->split(blanks, Qt::SkipEmptyParts);
        if (!pieces.isEmpty())
            return QStringLiteral("Hi ") + pieces.first() + u',';
    }
    return QStringLiteral("Hi there,");
}

QString VornModelChoiceCopy::retrying(int64_t attemptsLeft)
{
    return QStringLiteral("Trying again \u00B7 ") + QString::number(attemptsLeft) +
           (attemptsLeft == 1 ? QStringLiteral(" attempt left") : QStringLiteral(" attempts left"));
}

QString VornModelChoiceCopy::elapsed(double seconds)
{
    // Part seconds are dropped and negative times count as zero: 59.9 shows "59 s" and -2 shows "0
    // s".
    const int64_t whole = std::max<int64_t>(0, int64_t(std::floor(seconds)));
    if (whole < 60)
        return QString::number(whole) + QStringLiteral(" s");
    // Seconds are padded to two digits, so 125 shows "2 m 05 s". There is no hour step: 3600 shows
    // "60 m 00 s".
    return QStringLiteral("%1 m %2 s").arg(whole / 60).arg(whole % 60, 2, 10, QChar(u'0'));
}

QString VornModelChoiceCopy::credits(int64_t credits)
{
    return u'~' + QString::number(credits) + (credits == 1 ? QStringLiteral(" credit") : QStringLiteral(" credits")) +
           QStringLiteral(" per message");
}

QString VornModelChoiceCopy::otherRowLine(const VornModelRow &row)
{
    // A locked row shows why it is locked in place of its price. Without a reason to give, it
    // shows the price like an unlocked one.
    if (!row.unlocked && row.reason && !row.reason->isEmpty())
        return row.label + QStringLiteral(" \u2014 ") + *row.reason;
    return row.label + QStringLiteral(" \u00B7 ") + credits(row.credits);
}

} // namespace OxbaneStudio
