#pragma once
// Picture files made in memory for the loader tests: an encoded image of one colour, and a small PNG
// whose header claims more pixels than any loader should decode.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>

inline QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

inline QByteArray png(int width, int height, QColor color = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return encoded(image, "PNG");
}

inline quint32 pngChecksum(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims 30000 x 30000 pixels (3.6 GB decoded), with a valid header checksum.
inline QByteArray hugeDeclaredPng()
{
    QByteArray bytes = png(16, 16);
    qToBigEndian<quint32>(30000, bytes.data() + 16);
    qToBigEndian<quint32>(30000, bytes.data() + 20);
    qToBigEndian<quint32>(pngChecksum(bytes.mid(12, 17)), bytes.data() + 29);
    return bytes;
}
