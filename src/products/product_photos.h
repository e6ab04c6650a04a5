#pragma once

#include <QString>
#include <QStringList>

namespace zelvio::products {

// A product's photos are files in "foto" beside the program, named by the product's photo key
// (UNIGUID), "_" and the name of the picked picture: "foto/p1234…_elma.jpg". The card writes them, the
// counter's photo panel and the quick-sale keys read them. Files are written at once, whatever becomes
// of the card.
class ProductPhotos {
public:
    ProductPhotos(const QString &programDir, const QString &photoKey);

    QString folder() const;
    // The file names (without folder) of this product's photos, sorted.
    QStringList files() const;
    QString path(const QString &fileName) const;

    // Copies `picked` into the folder as key + "_" + its file name, replacing a photo of that name;
    // returns the new file name. Throws util::FileError when it cannot be copied.
    QString add(const QString &picked) const;
    // Deletes one of this product's photos (a name not of this product is left alone). Throws
    // util::FileError when the file is there but cannot be deleted.
    void remove(const QString &fileName) const;

private:
    QString m_dir;
    QString m_key;
};

} // namespace zelvio::products
