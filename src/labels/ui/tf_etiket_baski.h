#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace zelvio {
class Prompter;
}

namespace zelvio::labels::ui {

inline const QString kNoTemplateFolder = QStringLiteral(u"Rapor klasörü altında Barkod şablon klasörü mevcut değil");
inline const QString kChooseTemplate = QStringLiteral(u"Etiket şablonu seçmelisiniz.");
inline const QString kTemplateGroupHeader = QStringLiteral(u"//Etiket Şablonları");
inline constexpr int kAccepted = 6;

// The label print window: template, copies, note, production and expiry dates, printer, price
// format and preview. The chosen template (its index in the list, the group header being item 0),
// the printer and the preview box are kept in "Parametreler.ini" on "Tamam".
class TfEtiketBaski : public QDialog {
    Q_OBJECT
public:
    TfEtiketBaski(Prompter &prompter, const QString &programDir, QDate today, QWidget *parent = nullptr);

    // Fills the window and shows it modally: 6 after "Tamam", 0 (and no window) when the template
    // folder is missing, anything else when the user cancelled.
    int Giris();
    // Fills the window as Giris does without showing it; false after telling that the folder is missing.
    bool start();

    // The installed printers and the default one; the machine's unless a test says otherwise.
    void setPrinters(const QStringList &names, const QString &defaultPrinter);
    // "Tasarla": opens the designer over `parent` on a template's full path (the program's designer).
    void setDesigner(std::function<void(QWidget *parent, const QString &path)> designer) { m_designer = std::move(designer); }

    QString templateName() const; // the chosen template, or empty
    QString templatePath() const; // its file, or empty
    int copies() const;
    QString note() const;
    QDate production() const;
    QDate expiry() const;
    QString printer() const;
    bool preview() const;
    bool hideWholeCents() const;

    void btnTamamClick();
    void btnTasarlaClick();

    QSpinBox *eGirdi = nullptr;
    QLineEdit *eAciklama = nullptr;
    QDateEdit *uretDate = nullptr;
    QDateEdit *endDate = nullptr;
    QListWidget *fSablon = nullptr;
    QCheckBox *krTam = nullptr;
    QComboBox *StokbarYazici = nullptr;
    QCheckBox *cOnizleme = nullptr;
    QPushButton *btnTasarla = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnVazgec = nullptr;

private:
    QString iniFile() const;
    void templateClicked(QListWidgetItem *item);

    Prompter &m_prompter;
    QString m_programDir;
    QDate m_today;
    QStringList m_printers;
    QString m_defaultPrinter;
    bool m_printersSet = false;
    std::function<void(QWidget *, const QString &)> m_designer;
};

} // namespace zelvio::labels::ui
