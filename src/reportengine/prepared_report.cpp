#include "reportengine/prepared_report.h"

namespace zelvio::reportengine {

size_t PreparedReport::approximateBytes() const
{
    size_t bytes = sizeof(*this);
    for (const PreparedPage &page : pages) {
        bytes += sizeof(PreparedPage) + page.items.capacity() * sizeof(PageItem);
        for (const PageItem &item : page.items) {
            // Texts repeated on many pages share one buffer; each is counted anyway, to stay on the
            // safe side of the budget.
            if (const auto *t = std::get_if<TextItem>(&item))
                bytes += size_t(t->text.capacity()) * sizeof(QChar) + 16;
        }
    }
    for (const QImage &image : images)
        bytes += size_t(image.sizeInBytes());
    return bytes;
}

} // namespace zelvio::reportengine
