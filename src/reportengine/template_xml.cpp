/*
 * Turns a report template into XML and back. Reading walks the stream one child element at a time,
 * builds a ReportTemplate on the way and hands attributes as plain name and value text to the
 * property setters, so most properties are not known by name here. Writing goes the other way
 * through the property lists and leaves out values that are defaults. The two directions depend on
 * each other: element names, skipped attributes and the kinds that carry text have to match. A
 * finished read passes through validateTemplate, whereas writing does not check the template.
 */
#include "reportengine/template_xml.h"
#include "reportengine/band_structure.h"
#include "reportengine/template_properties.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace zelvio::reportengine {

namespace {

const QString kRoot = QStringLiteral("report");
constexpr int kFormatVersion = 1;

// Stops reading with a message that says where in the file the fault is.
class Reader {
public:
    Reader(const QByteArray &xml, const QString &fileName) : m_xml(xml), m_fileName(fileName) {}

    TemplateReadResult run()
    {
        ReportTemplate report;
        if (!nextElement() || m_xml.name() != kRoot) {
            if (!m_xml.hasError() && m_error.isEmpty())
                return {std::nullopt, QStringLiteral("%1 bir rapor şablonu değil (<report> öğesi yok).").arg(m_fileName)};
            return failure();
        }
        // Looked at before the other attributes, so that a newer file is reported as too new
        // instead of failing on a property unknown here. A file without a version is accepted.
        const QString version = m_xml.attributes().value(QLatin1String("version")).toString();
        if (!version.isEmpty() && version.toInt() > kFormatVersion)
            return {std::nullopt,
                    QStringLiteral("%1 bu programın okuyamadığı yeni bir şablon sürümünde (%2).").arg(m_fileName, version)};
        if (!readAttributes([&](const QString &n, const QString &v, QString *e) { return setReportProperty(report, n, v, e); },
                            {QStringLiteral("version")}))
            return failure();
        while (nextChild()) {
            if (m_xml.name() == u"variables") {
                while (nextChild()) {
                    if (m_xml.name() != u"variable")
                        return unexpected();
                    Variable v;
                    const auto a = m_xml.attributes();
                    for (const auto &attr : a) {
                        if (attr.name() == u"name")
                            v.name = attr.value().toString();
                        else if (attr.name() == u"expression")
                            v.expression = attr.value().toString();
                        else
                            return fail(QStringLiteral("Bilinmeyen özellik: \"%1\"").arg(attr.name().toString()));
                    }
                    // A name of blanks counts as missing, but a good name is stored as written,
                    // without trimming.
                    if (v.name.trimmed().isEmpty())
                        return fail(QStringLiteral("Değişkenin adı yok"));
                    report.variables.push_back(v);
                    // Moves on to the end tag of the variable. Without this the next nextChild()
                    // would meet that end tag, return false and end the list after its first
                    // entry.
                    m_xml.skipCurrentElement();
                }
            } else if (m_xml.name() == u"page") {
                ReportPage page;
                if (!readPage(page))
                    return failure();
                report.pages.push_back(std::move(page));
            } else {
                return unexpected();
            }
            if (!m_error.isEmpty())
                return failure();
        }
        // nextChild() also returns false on a fault, so reaching this point does not yet mean that
        // the closing report tag was found.
        if (m_xml.hasError() || !m_error.isEmpty())
            return failure();
        const QString invalid = validateTemplate(report);
        if (!invalid.isEmpty())
            return {std::nullopt, QStringLiteral("Rapor dosyası bozuk: %1: %2").arg(m_fileName, invalid)};
        return {std::move(report), QString()};
    }

private:
    // Expects the reader on the page's start tag and leaves it on the end tag. On false the reason
    // is in m_error or in the stream, and run() makes the message from it.
    bool readPage(ReportPage &page)
    {
        if (!readAttributes([&](const QString &n, const QString &v, QString *e) { return setPageProperty(page, n, v, e); }))
            return false;
        while (nextChild()) {
            if (m_xml.name() != u"band") {
                unexpected();
                return false;
            }
            Band band;
            const QString kind = m_xml.attributes().value(QLatin1String("kind")).toString();
            if (!bandKindFromName(kind, &band.kind)) {
                fail(QStringLiteral("Bilinmeyen bant türü: \"%1\"").arg(kind));
                return false;
            }
            if (!readAttributes([&](const QString &n, const QString &v, QString *e) { return setBandProperty(band, n, v, e); },
                                {QStringLiteral("kind")}))
                return false;
            while (nextChild()) {
                ReportObject object;
                if (!objectKindFromName(m_xml.name().toString(), &object.kind)) {
                    unexpected();
                    return false;
                }
                if (!readAttributes(
                        [&](const QString &n, const QString &v, QString *e) {
                            // A text has one place in the file, the element's content;
                            // writeTemplate() leaves the property out of the attributes to match.
                            if (n == u"text") {
                                *e = QStringLiteral("Nesnenin metni öğenin içeriğine yazılır");
                                return false;
                            }
                            return setObjectProperty(object, n, v, e);
                        }))
                    return false;
                if (object.kind == ObjectKind::Text || object.kind == ObjectKind::Barcode) {
                    // Also moves to the end tag, as skipCurrentElement() does below. An element
                    // nested in the text becomes a stream error, which failure() reports as faulty
                    // XML.
                    object.text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                    if (m_xml.hasError())
                        return false;
                } else {
                    m_xml.skipCurrentElement();
                }
                band.objects.push_back(std::move(object));
            }
            if (!m_error.isEmpty() || m_xml.hasError())
                return false;
            page.bands.push_back(std::move(band));
        }
        return m_error.isEmpty() && !m_xml.hasError();
    }

    // `set` takes a name, a value and an error text to fill, and returns false to refuse. The
    // first refusal stops the element; names in `skip` are those the caller has handled itself.
    template <typename Set>
    bool readAttributes(Set set, const QStringList &skip = {})
    {
        const auto attrs = m_xml.attributes();
        for (const auto &a : attrs) {
            const QString name = a.name().toString();
            if (skip.contains(name))
                continue;
            QString error;
            if (!set(name, a.value().toString(), &error)) {
                fail(error);
                return false;
            }
        }
        return true;
    }

    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() == QXmlStreamReader::StartElement)
                return true;
        }
        return false;
    }

    // The next child element of the current one; false at its end tag.
    bool nextChild()
    {
        if (!m_error.isEmpty())
            return false;
        return m_xml.readNextStartElement();
    }

    TemplateReadResult unexpected() { return fail(QStringLiteral("Beklenmeyen öğe: <%1>").arg(m_xml.name().toString())); }

    // Keeps the first reason, with the position at that moment, since the stream may have moved on
    // by the time failure() builds the message. Later calls change nothing.
    TemplateReadResult fail(const QString &reason)
    {
        if (m_error.isEmpty()) {
            m_error = reason;
            m_line = m_xml.lineNumber();
            m_column = m_xml.columnNumber();
        }
        return failure();
    }

    // A reason stored by fail() goes before a stream error. Without one the fault is taken to be
    // in the XML itself and the stream's present position is named.
    TemplateReadResult failure() const
    {
        if (!m_error.isEmpty())
            return {std::nullopt, QStringLiteral("Rapor dosyası bozuk: %1, satır %2, sütun %3: %4")
                                      .arg(m_fileName)
                                      .arg(m_line)
                                      .arg(m_column)
                                      .arg(m_error)};
        return {std::nullopt, QStringLiteral("Rapor dosyası bozuk: %1, satır %2, sütun %3: XML yapısı hatalı")
                                  .arg(m_fileName)
                                  .arg(m_xml.lineNumber())
                                  .arg(m_xml.columnNumber())};
    }

    QXmlStreamReader m_xml;
    QString m_fileName;
    QString m_error;
    // Where m_error arose; without an m_error these two mean nothing.
    qint64 m_line = 0;
    qint64 m_column = 0;
};

// Must follow directly on the start of an element, while attributes can still be added. A value
// left out as default comes back on reading from the freshly built object, so isDefault has to
// agree with that object's initial value; changing a default changes the meaning of files already
// saved.
void writeProperties(QXmlStreamWriter &w, const QList<Property> &props, const QStringList &skip = {})
{
    for (const Property &p : props) {
        if (!p.isDefault && !skip.contains(p.name))
            w.writeAttribute(p.name, p.value);
    }
}

} // namespace

TemplateReadResult readTemplate(const QByteArray &xml, const QString &fileName) { return Reader(xml, fileName).run(); }

TemplateReadResult readTemplateFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return {std::nullopt, QStringLiteral("Rapor dosyası bulunamadı: %1").arg(path)};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("Rapor dosyası açılamadı: %1").arg(path)};
    return readTemplate(f.readAll(), path);
}

QByteArray writeTemplate(const ReportTemplate &report)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(kRoot);
    w.writeAttribute(QStringLiteral("version"), QString::number(kFormatVersion));
    writeProperties(w, reportProperties(report));
    if (!report.variables.empty()) {
        w.writeStartElement(QStringLiteral("variables"));
        for (const Variable &v : report.variables) {
            // An empty element closes itself, yet takes the attributes written straight after it,
            // so no writeEndElement() belongs here.
            w.writeEmptyElement(QStringLiteral("variable"));
            w.writeAttribute(QStringLiteral("name"), v.name);
            w.writeAttribute(QStringLiteral("expression"), v.expression);
        }
        w.writeEndElement();
    }
    for (const ReportPage &page : report.pages) {
        w.writeStartElement(QStringLiteral("page"));
        writeProperties(w, pageProperties(page));
        for (const Band &band : page.bands) {
            w.writeStartElement(QStringLiteral("band"));
            w.writeAttribute(QStringLiteral("kind"), bandKindName(band.kind));
            // The kind is already written above; a second attribute of the same name would make
            // the XML malformed.
            writeProperties(w, bandProperties(band), {QStringLiteral("kind")});
            for (const ReportObject &o : band.objects) {
                // Must name the same kinds as the text branch in readPage(). An empty text becomes
                // an empty element, which is read back as an empty text.
                const bool hasContent = o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode;
                if (hasContent && !o.text.isEmpty()) {
                    w.writeStartElement(objectKindName(o.kind));
                    writeProperties(w, objectProperties(o), {QStringLiteral("text")});
                    w.writeCharacters(o.text);
                    w.writeEndElement();
                } else {
                    w.writeEmptyElement(objectKindName(o.kind));
                    writeProperties(w, objectProperties(o), {QStringLiteral("text")});
                }
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool writeTemplateFile(const ReportTemplate &report, const QString &path, QString *error)
{
    QSaveFile f(path);
    // The steps run in order and stop at the first failure, so commit(), which puts the new file
    // in place, is reached only after a good write.
    if (!f.open(QIODevice::WriteOnly) || f.write(writeTemplate(report)) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("Rapor dosyası kaydedilemedi: %1").arg(path);
        return false;
    }
    return true;
}

QString validateTemplate(const ReportTemplate &report)
{
    // Outside the page loop, because two pages may not share an object name either.
    QSet<QString> names;
    for (const ReportPage &page : report.pages) {
        QString error;
        analysePage(page, &error);
        if (!error.isEmpty())
            return error;
        for (const Band &band : page.bands) {
            for (const ReportObject &o : band.objects) {
                if (o.name.isEmpty())
                    continue;
                // Upper case makes the comparison ignore case: Memo1 and MEMO1 both give MEMO1 and
                // clash. Objects without a name are exempt.
                const QString key = o.name.toUpper();
                if (names.contains(key))
                    return QStringLiteral("Aynı ada sahip iki nesne var: %1").arg(o.name);
                names.insert(key);
            }
        }
    }
    return QString();
}

} // namespace zelvio::reportengine
