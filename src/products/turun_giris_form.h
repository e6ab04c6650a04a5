#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace zelvio::datastore {
class Dataset;
}
namespace zelvio::platform {
class HttpClient;
}
namespace zelvio::session {
class AppContext;
}

namespace zelvio::products {

struct LookupMatch;

// The product card: creates, changes or shows one product, the current row of the data module's
// mqUrunler. Its boxes carry the names of the columns they edit and move values through the form
// binding (ui/form_binding.h).
//
// Nothing is written until "&Tamam": the save runs in a transaction scope of its own (a savepoint
// when the caller has one open), so a refused save leaves nothing behind and the caller's
// transaction usable, and no transaction stays open while the card waits for the user. Closing
// without a successful save drops the pending row. Photos are files and are written at once.
class TurunGiris_Form : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Insert, Edit, Browse };
    // Opens the brand or unit window on `current` and gives back the name chosen there (empty: none).
    using ReferencePicker = std::function<QString(const QString &current)>;

    explicit TurunGiris_Form(session::AppContext &context, QWidget *parent = nullptr);
    ~TurunGiris_Form() override;

    // A new product, the current product changed, or the current product shown read-only; each
    // returns the window's result (Accepted only after a successful save).
    int Insert();
    int Edit();
    int Browse();
    // Prepares the card for a mode without showing it (what the three above do first).
    void start(Mode mode);
    Mode mode() const { return m_mode; }
    bool saved() const { return m_saved; }
    // The product's photo key (UNIGUID).
    QString photoKey() const { return m_photoKey; }

    void setBrandPicker(ReferencePicker picker) { m_brandPicker = std::move(picker); }
    void setUnitPicker(ReferencePicker picker) { m_unitPicker = std::move(picker); }
    // The barcode service is asked through this client (by default one of the card's own).
    void setHttpClient(platform::HttpClient &http) { m_http = &http; }
    void setLookupTimeout(int milliseconds) { m_lookupTimeoutMs = milliseconds; }
    // Chooses among the service's matches (by default the match window); -1 chooses none.
    void setMatchChooser(std::function<int(const std::vector<LookupMatch> &)> chooser) { m_chooser = std::move(chooser); }

    void btnTamamClick();
    void btnVazgecClick();
    void eBarkodChange();
    void eBarkodExit();
    void eBarkodEnter();
    void btnYeniKodClick();
    void btnKarMarjiClick();
    void btnMarkaClick();
    void btnBirimClick();
    void btnFotoEkleClick();
    void btnFotoKaldirClick();
    void btnBarkodOlusturClick();

    QTabWidget *Sayfalar = nullptr;
    QWidget *PanelGiris = nullptr;
    QLineEdit *URUN_BARKOD = nullptr;
    QToolButton *btnYeniKod = nullptr;
    QLineEdit *URUN_TANIM = nullptr;
    QComboBox *URUN_KDV = nullptr;
    QComboBox *BARKOD_TIP = nullptr;
    QLineEdit *URUN_RAFNO = nullptr;
    QDoubleSpinBox *URUN_ALISFIYAT = nullptr;
    QDoubleSpinBox *URUN_SATISFIYAT = nullptr;
    QToolButton *btnKarMarji = nullptr;
    QComboBox *URUN_MARKA = nullptr;
    QToolButton *btnMarka = nullptr;
    QComboBox *URUN_DURUM = nullptr;
    QLineEdit *URUN_OZELKOD = nullptr;
    QComboBox *URUN_HSTUS = nullptr;
    QDoubleSpinBox *URUN_MIKTAR = nullptr;
    QComboBox *URUN_BIRIM = nullptr;
    QToolButton *btnBirim = nullptr;
    QPlainTextEdit *URUN_OZELLIK = nullptr;
    QListWidget *lstFoto = nullptr;
    QPushButton *btnFotoEkle = nullptr;
    QPushButton *btnFotoKaldir = nullptr;
    QPushButton *btnBarkodOlustur = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnVazgec = nullptr;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int open(Mode mode);
    datastore::Dataset &products() const;
    void fillLists(const QString &ownUnit, const QString &ownBrand);
    void fillNames(QComboBox *box, const QStringList &names, const QString &select);
    void loadPhotos();
    void addThumbnail(const QString &fileName);
    // Detects the kind as leaving the barcode box does; false when the code was refused.
    bool detectKind(bool mayLookUp);
    void lookUp();
    void applyMatch(const LookupMatch &match);
    void pickReference(QComboBox *box, const ReferencePicker &picker, bool units);
    void save();
    void setModes();
    QString caption() const;

    session::AppContext &m_context;
    Mode m_mode = Mode::Browse;
    bool m_saved = false;
    QString m_photoKey;
    ReferencePicker m_brandPicker;
    ReferencePicker m_unitPicker;
    platform::HttpClient *m_http = nullptr;
    std::unique_ptr<platform::HttpClient> m_ownHttp;
    int m_lookupTimeoutMs;
    std::function<int(const std::vector<LookupMatch> &)> m_chooser;
};

} // namespace zelvio::products
