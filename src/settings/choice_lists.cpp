/*
 * Holds the fixed texts behind the settings boxes and turns a saved index back into its text. Each
 * list is a function-local static, built on its first call and then shared by reference for the
 * rest of the run. The position of an entry carries meaning twice: the ini files store it, and
 * serial_port_config.cpp works out data bits, stop bits, parity and flow control from it.
 */
#include "settings/choice_lists.h"

namespace zelvio::settings::choices {

const QStringList &onOff()
{
    static const QStringList list = {QStringLiteral("Kapalı"), QStringLiteral("Açık")};
    return list;
}

const QStringList &weightUnits()
{
    static const QStringList list = {QStringLiteral("Gram"), QStringLiteral("Kilogram")};
    return list;
}

const QStringList &scaleMakes()
{
    static const QStringList list = {QStringLiteral("SEÇİNİZ"), QStringLiteral("TEM"), QStringLiteral("DİKOMSAN"),
                                     QStringLiteral("CAS SW"), QStringLiteral("CAS ER")};
    return list;
}

// Com1 sits at index 0, so a stored 2 means Com3; defaultSerialDevicePath derives the device
// number from this position.
const QStringList &ports()
{
    static const QStringList list = [] {
        QStringList names;
        for (int n = 1; n <= 9; ++n)
            names.append(QStringLiteral("Com%1").arg(n));
        return names;
    }();
    return list;
}

const QStringList &baudRates()
{
    // The empty last entry is part of the list the files were written against; dropping it would
    // not move any index, but keeping it keeps the lists identical.
    static const QStringList list = {
        QStringLiteral("Custom"), QStringLiteral("110"),    QStringLiteral("300"),    QStringLiteral("600"),
        QStringLiteral("1200"),   QStringLiteral("2400"),   QStringLiteral("4800"),   QStringLiteral("9600"),
        QStringLiteral("14400"),  QStringLiteral("19200"),  QStringLiteral("38400"),  QStringLiteral("56000"),
        QStringLiteral("57600"),  QStringLiteral("115200"), QStringLiteral("128000"), QStringLiteral("256000"),
        QString(),
    };
    return list;
}

const QStringList &dataBits()
{
    static const QStringList list = {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
    return list;
}

const QStringList &stopBits()
{
    static const QStringList list = {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
    return list;
}

const QStringList &parities()
{
    static const QStringList list = {QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"),
                                     QStringLiteral("Mark"), QStringLiteral("Space")};
    return list;
}

const QStringList &flowControls()
{
    static const QStringList list = {QStringLiteral("Hardware"), QStringLiteral("Software"), QStringLiteral("None"),
                                     QStringLiteral("Custom")};
    return list;
}

// The rate in front of each name is only text here: displayPortConfig takes the line speed from
// the separate baud rate choice.
const QStringList &displayModels()
{
    static const QStringList list = {
        QStringLiteral("9600 - BIXOLON BCD-1000"),
        QStringLiteral("9600 - POSSIFT PL-200"),
        QStringLiteral("4800 - OLIVETTI PBT 990"),
        QStringLiteral("2400 - TEK SATIR"),
    };
    return list;
}

// An index of -1 gives an empty text, which the converters in serial_port_config.cpp answer with
// their defaults; index 7 of baudRates() gives "9600".
QString textAt(const QStringList &list, int index)
{
    return index >= 0 && index < list.size() ? list[index] : QString();
}

} // namespace zelvio::settings::choices
