/*
 * Converts between barcode kinds and their names. Writing gives one fixed spelling per kind;
 * reading first reduces the name to a bare upper-case key, so each written name reads back to its
 * own kind and several older spellings share one.
 */
#include "reportengine/symbology.h"

namespace zelvio::reportengine {

QString symbologyName(Symbology s)
{
    switch (s) {
    case Symbology::Ean8:
        return QStringLiteral("EAN-8");
    case Symbology::Ean13:
        return QStringLiteral("EAN-13");
    case Symbology::UpcA:
        return QStringLiteral("UPC-A");
    case Symbology::UpcE:
        return QStringLiteral("UPC-E");
    case Symbology::Codabar:
        return QStringLiteral("Codabar");
    case Symbology::Code39:
        return QStringLiteral("Code39");
    case Symbology::Code128:
        return QStringLiteral("Code128");
    case Symbology::Gs1_128:
        return QStringLiteral("GS1-128");
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new kind lacks a name.
    return QString();
}

std::optional<Symbology> symbologyFromName(const QString &name)
{
    QString key;
    for (const QChar c : name) {
        if (c != u' ' && c != u'-' && c != u'_' && c != u'/')
            key += c.toUpper();
    }
    // A trailing code-set letter ("Code 128 A") chose a character set in older engines; ours picks
    // the set per character, so the letter carries nothing.
    if (key.startsWith(u"CODE128") || key.startsWith(u"EAN128") || key.startsWith(u"UCCEAN128")) {
        // The prefix test above keeps the last letter of "UPC-A". "UCC/EAN-128 A" becomes
        // UCCEAN128A, then UCCEAN128. One letter at most is dropped, so "Code 128 AB" finds no
        // match.
        if (key.size() > 0 && (key.endsWith(u'A') || key.endsWith(u'B') || key.endsWith(u'C')))
            key.chop(1);
    }
    if (key == u"EAN8")
        return Symbology::Ean8;
    if (key == u"EAN13")
        return Symbology::Ean13;
    if (key == u"UPCA")
        return Symbology::UpcA;
    if (key == u"UPCE" || key == u"UPCE0")
        return Symbology::UpcE;
    if (key == u"CODABAR")
        return Symbology::Codabar;
    if (key == u"CODE39")
        return Symbology::Code39;
    if (key == u"CODE128")
        return Symbology::Code128;
    if (key == u"GS1128" || key == u"EAN128" || key == u"UCCEAN128")
        return Symbology::Gs1_128;
    return std::nullopt;
}

} // namespace zelvio::reportengine
