#pragma once
// What the record tests share: reading a record from a JSON text, and an independent reader of
// what the records write (Python's json), which answers each object's keys in written order and
// its text again as Python writes it.

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace VornAPIKit::Test {

inline QString u16(const char16_t *text)
{
    return QString::fromUtf16(text);
}

template<typename T>
T decodeText(const char *text)
{
    return JSONDecoder::decode<T>(QByteArray(text));
}

// True when the text fails to decode as a T.
template<typename T>
bool failsToDecode(const char *text)
{
    try {
        decodeText<T>(text);
        return false;
    } catch (const DecodingError &) {
        return true;
    }
}

struct PythonReading {
    QStringList keys;   // the top-level keys, in the order the text holds them
    QByteArray again;   // json.dumps of what Python read
};

// Runs a Python script with the given input and answers what it printed.
inline QByteArray runPython(const QString &script, const QByteArray &input = {})
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral(OXB_TEST_PYTHON), {QStringLiteral("-c"), script});
    if (!python.waitForStarted(-1))
        return {};
    python.write(input);
    python.closeWriteChannel();
    python.waitForFinished(-1);
    return python.readAllStandardOutput();
}

// One Python run for many texts, one per line.
inline QList<PythonReading> readByPython(const QList<QByteArray> &texts)
{
    QByteArray input;
    for (const QByteArray &text : texts)
        input += text + '\n';
    const QByteArray output =
        runPython(QStringLiteral("import json, sys\n"
                                 "for line in sys.stdin:\n"
                                 "    value = json.loads(line)\n"
                                 "    print(json.dumps({'keys': list(value.keys()), 'again': json.dumps(value, ensure_ascii=False)}, ensure_ascii=False))\n"),
                  input);
    QList<PythonReading> readings;
    for (const QByteArray &line : output.split('\n')) {
        if (line.isEmpty())
            continue;
        const nlohmann::json reading = nlohmann::json::parse(line.toStdString());
        PythonReading one;
        for (const auto &key : reading["keys"])
            one.keys << QString::fromStdString(key.get<std::string>());
        one.again = QByteArray::fromStdString(reading["again"].get<std::string>());
        readings.append(one);
    }
    return readings;
}

// Writes each record, has Python read the text back, checks the keys Python saw against the
// expected order, and decodes Python's own text into a record equal to the first.
template<typename T>
void expectWrittenAs(const QList<std::pair<T, QStringList>> &cases)
{
    QList<QByteArray> texts;
    for (const auto &[record, keys] : cases)
        texts.append(wireBytes(record));
    const QList<PythonReading> readings = readByPython(texts);
    ASSERT_EQ(readings.size(), cases.size()) << "Python did not read every text";
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        EXPECT_EQ(readings[i].keys, cases[i].second);
        EXPECT_EQ(JSONDecoder::decode<T>(readings[i].again), cases[i].first);
    }
}

} // namespace VornAPIKit::Test
