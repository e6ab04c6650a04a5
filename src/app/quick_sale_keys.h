#pragma once

#include <QObject>
#include <QSize>
#include <QTimer>

class QPushButton;

namespace zelvio::counter {
struct QuickSaleProduct;
}
namespace zelvio::session {
class AppContext;
}

namespace zelvio::app {

class TKavrena_Form;

// The quick-sale keys in the counter's right-hand box: one key per product marked for quick sale,
// with its photo or its name. A key puts its product's barcode into the entry field and sends Enter
// there, so it sells through the same path as a scan, pending quantity included.
class QuickSaleKeys : public QObject {
    Q_OBJECT
public:
    QuickSaleKeys(TKavrena_Form &form, session::AppContext &context, QObject *parent = nullptr);
    ~QuickSaleKeys() override;

    // Builds the keys afresh (after login, after the product list or the settings close, and when
    // the box's width changes). The box is hidden when no product is marked or the settings hide it.
    void HizliSatisTuslari();

    // The key of a product, or null.
    QPushButton *key(int productId) const;
    QList<QPushButton *> keys() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *makeKey(const counter::QuickSaleProduct &product, QSize size, QWidget *contents);
    QPixmap picture(const QString &path, const QString &caption, QSize size);
    void keyClicked(QPushButton *key);
    int boxWidth() const;

    TKavrena_Form &m_form;
    session::AppContext &m_context;
    // The build lets the window work between keys; a rebuild asked for meanwhile runs after it.
    bool m_building = false;
    bool m_again = false;
    // Dragging the splitter moves it many times; the keys are laid out again once it rests.
    QTimer m_splitterRest;
};

} // namespace zelvio::app
