#include "RuruvavOzed/Engine/SupportFile.h"

#include "RuruvavOzed/Engine/Latency.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include <system_error>

namespace RuruvavOzed::SupportFile {

namespace {

QString qpath(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

} // namespace

std::filesystem::path url(const std::string& name)
{
    return Latency::storeURL().parent_path() / name;
}

JSONRead readJSON(const std::filesystem::path& url)
{
    JSONRead result;
    QFile file(qpath(url));
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.undecodable = true;
        return result;
    }
    QByteArray bytes = file.readAll();
    auto json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (json.is_discarded())
        result.undecodable = true;
    else
        result.json = std::move(json);
    return result;
}

std::filesystem::path moveAside(const std::filesystem::path& url)
{
    QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    std::filesystem::path target = url;
    target += ".bad-" + stamp.toStdString();
    for (int n = 2; std::filesystem::exists(target) && n < 100; ++n) {
        target = url;
        target += ".bad-" + stamp.toStdString() + "-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(url, target, error);
    return error ? std::filesystem::path() : target;
}

bool writeAtomically(const std::filesystem::path& url, const std::string& bytes)
{
    std::error_code error;
    if (url.has_parent_path())
        std::filesystem::create_directories(url.parent_path(), error);
    QSaveFile file(qpath(url));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::string pretty(const nlohmann::json& json)
{
    // nlohmann's object type keeps its keys sorted.
    return json.dump(2);
}

} // namespace RuruvavOzed::SupportFile

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace RuruvavOzed::SupportFile {

nlohmann::json floatValue(float value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15f)
        return nlohmann::json(static_cast<int64_t>(value));
    char text[64];
    auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = 0;
    return nlohmann::json(std::strtod(text, nullptr));
}

} // namespace RuruvavOzed::SupportFile
