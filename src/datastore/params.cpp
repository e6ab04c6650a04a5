/*
 * Finds the colon markers of a statement and replaces them with literals. findMarkers does the
 * scanning for both parameterNames and bindParameters, so the two agree on what counts as a
 * marker, while Params looks its values up by upper-cased name.
 */
#include "datastore/params.h"
#include "datastore/errors.h"
#include "datastore/sql_scan.h"

namespace zelvio::datastore {

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

struct Marker {
    qsizetype begin; // position of ':'
    qsizetype end;   // one past the name
    QString name;
};

std::vector<Marker> findMarkers(const QString &sql)
{
    std::vector<Marker> markers;
    forEachCodeStretch(sql, [&](qsizetype begin, qsizetype end, int) {
        for (qsizetype i = begin; i < end; ++i) {
            // The name must begin in the same code stretch and with a letter or underscore, so the
            // colon in 12:30 is passed over.
            if (sql[i] != QLatin1Char(':') || i + 1 >= end || !isNameStart(sql[i + 1]))
                continue;
            // "a::b" and "x:y" inside an identifier are not markers.
            if (i > 0 && (sql[i - 1] == QLatin1Char(':') || isNameChar(sql[i - 1])))
                continue;
            qsizetype j = i + 1;
            while (j < end && isNameChar(sql[j]))
                ++j;
            markers.push_back({i, j, sql.mid(i + 1, j - i - 1)});
            // Steps back by one because the loop's own increment then lands on the first character
            // after the name.
            i = j - 1;
        }
    });
    return markers;
}

} // namespace

Params::Params(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto &[name, value] : values)
        set(name, value);
}

Params &Params::set(const QString &name, const QVariant &value)
{
    // Setting a name again in another case replaces both the value and the remembered spelling.
    m_values.insert(name.toUpper(), {name, value});
    return *this;
}

bool Params::contains(const QString &name) const { return m_values.contains(name.toUpper()); }

QVariant Params::value(const QString &name) const
{
    const auto it = m_values.constFind(name.toUpper());
    return it == m_values.cend() ? QVariant() : it->second;
}

QStringList Params::names() const
{
    // Comes out sorted by upper-cased name, not in the order of setting.
    QStringList out;
    for (const auto &v : m_values)
        out << v.first;
    return out;
}

QStringList parameterNames(const QString &sql)
{
    QStringList names;
    for (const Marker &m : findMarkers(sql))
        names << m.name;
    return names;
}

QString bindParameters(const QString &sql, const Params &params,
                       const std::function<QString(const QVariant &)> &literal)
{
    const std::vector<Marker> markers = findMarkers(sql);
    if (markers.empty())
        return sql;
    QString out;
    out.reserve(sql.size() + 16 * qsizetype(markers.size()));
    qsizetype pos = 0;
    for (const Marker &m : markers) {
        // Tests for presence rather than null, because a null value is legitimate and is passed on
        // to the literal function.
        if (!params.contains(m.name))
            throw UsageError("no value for parameter :" + m.name.toStdString());
        out += QStringView(sql).mid(pos, m.begin - pos);
        // Output is built from the original text in one pass and inserted literals are not scanned
        // again, so a text value containing ":B" stays plain text even when B is a parameter too.
        out += literal(params.value(m.name));
        pos = m.end;
    }
    out += QStringView(sql).mid(pos);
    return out;
}

} // namespace zelvio::datastore
