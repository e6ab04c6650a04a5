#pragma once

#include <QByteArray>
#include <QList>

#include <string>

namespace zelvio::test {

// Frames as readable text for comparisons: control bytes and bytes above 7E as <XX>, frames
// separated by " | ". "<" and "|" are escaped too, so two different frame lists never read alike.
inline std::string showFrames(const QList<QByteArray> &frames)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (i > 0)
            out += " | ";
        for (const char ch : frames[i]) {
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x20 || c > 0x7E || c == '<' || c == '|') {
                out += '<';
                out += hex[c >> 4];
                out += hex[c & 0xF];
                out += '>';
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

// The frames as the device receives them: one run of bytes.
inline QByteArray joined(const QList<QByteArray> &frames)
{
    QByteArray all;
    for (const QByteArray &f : frames)
        all += f;
    return all;
}

} // namespace zelvio::test
