/*
 * Turns the flat band list of a page into a PageStructure in one pass from top to bottom. Group
 * headers wait in a pending list until a master band takes them into a new chain, and details and
 * footers then attach to that chain. Bands are held as indices into page.bands. Checking goes on
 * after an error, but the first reason found is the one reported.
 */
#include "reportengine/band_structure.h"

namespace zelvio::reportengine {

PageStructure analysePage(const ReportPage &page, QString *error)
{
    PageStructure s;
    std::vector<int> pendingHeaders;
    // Points into s.chains, whose elements may move when it grows, so it is set again straight
    // after each push_back.
    DataChain *current = nullptr;
    auto fail = [&](const QString &text) {
        if (error && error->isEmpty())
            *error = text;
    };
    auto single = [&](int *slot, int index, const QString &what) {
        if (*slot >= 0)
            fail(QStringLiteral("Sayfada birden fazla %1 bandı var: %2").arg(what, describe(page.bands[size_t(index)])));
        *slot = index;
    };
    if (error)
        error->clear();

    for (int i = 0; i < int(page.bands.size()); ++i) {
        const Band &b = page.bands[size_t(i)];
        switch (b.kind) {
        case BandKind::ReportTitle:
            single(&s.title, i, QStringLiteral("rapor başlığı"));
            break;
        case BandKind::PageHeader:
            single(&s.pageHeader, i, QStringLiteral("sayfa başlığı"));
            break;
        case BandKind::PageFooter:
            single(&s.pageFooter, i, QStringLiteral("sayfa altı"));
            break;
        case BandKind::ReportSummary:
            single(&s.summary, i, QStringLiteral("rapor özeti"));
            break;
        case BandKind::GroupHeader:
            if (b.condition.trimmed().isEmpty())
                fail(QStringLiteral("Grup başlığı %1 için koşul yazılmamış").arg(describe(b)));
            pendingHeaders.push_back(i);
            // A new header ends the running chain, so a detail or footer between it and the next
            // master is refused.
            current = nullptr;
            break;
        case BandKind::MasterData:
            s.chains.push_back({});
            current = &s.chains.back();
            current->groupHeaders = std::move(pendingHeaders);
            pendingHeaders.clear();
            current->master = i;
            break;
        case BandKind::DetailData:
            // The first footer closes the list of details: master, footer, detail is an error.
            if (!current || !current->groupFooters.empty())
                fail(QStringLiteral("Detay bandı %1 bir ana veri bandının hemen ardından gelmeli").arg(describe(b)));
            else
                current->details.push_back(i);
            break;
        case BandKind::GroupFooter:
            // With two headers a third footer is refused; fewer footers than headers are accepted.
            if (!current || current->groupFooters.size() >= current->groupHeaders.size())
                fail(QStringLiteral("Grup alt bandı %1 bir grup başlığına bağlı değil").arg(describe(b)));
            else
                current->groupFooters.push_back(i);
            break;
        }
    }
    if (!pendingHeaders.empty())
        fail(QStringLiteral("Grup başlığı %1 bir ana veri bandından önce gelmeli")
                 .arg(describe(page.bands[size_t(pendingHeaders.front())])));
    return s;
}

} // namespace zelvio::reportengine
