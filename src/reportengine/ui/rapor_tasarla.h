#pragma once

#include "reportengine/data_source.h"
#include "reportengine/prepared_report.h"
#include "reportengine/report_template.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class QTreeWidget;

namespace zelvio {
class Prompter;
}

namespace zelvio::reportengine::ui {

class FileChooser;
class PageView;

inline constexpr const char16_t *kDesignerCaption = u"Rapor Tasarla";
inline constexpr const char16_t *kTemplateNotFound = u"Rapor dosyası bulunamadı.";
// The preview's place when its data could not be read.
inline constexpr const char16_t *kPreviewFailed = u"Önizleme için veri okunamadı.";

// The report designer: a template's pages, bands and objects in a tree, the selected one's
// properties in a table, the whole template as XML, and a live preview with sample data (or the
// data the caller gives). It adjusts layouts; it does not draw from scratch. Saves into the file or
// elsewhere ("Farklı Kaydet").
class TfRaporTasarla : public QDialog {
    Q_OBJECT
public:
    // The preview refreshes from a timer, outside any command the user started, and reads the data
    // sources it was given: `boundary` runs that work (the program's command boundary; it reports
    // what went wrong and returns false). Without one the designer tells the error itself.
    using CommandBoundary = std::function<bool(const std::function<void()> &work)>;
    explicit TfRaporTasarla(Prompter &prompter, QWidget *parent = nullptr, CommandBoundary boundary = {});
    ~TfRaporTasarla() override;

    // Opens the template `fname` (a full path) and shows the window modally over `parentForm`.
    // A missing file: "Rapor dosyası bulunamadı.", 0 and no window; a malformed one: the reason.
    int Giris(QWidget *parentForm, const QString &fname);
    // Loads without showing; false after telling the user why.
    bool openTemplate(const QString &path);

    void setFileChooser(FileChooser *chooser) { m_chooser = chooser; }
    // Real rows for the preview under a data source name; other sources get sample rows.
    void setDataSource(const QString &name, std::shared_ptr<DataSource> source);

    const ReportTemplate &reportTemplate() const { return m_template; }
    QString fileName() const { return m_fileName; }
    bool isModified() const { return m_modified; }

    // Selects the page, band or object of that name in the tree; "" selects the report itself.
    bool selectItem(const QString &name);
    // Changes a property of the selected item as typing into the table does; false (and the reason
    // shown) when the value does not fit.
    bool setSelectedProperty(const QString &property, const QString &value);

    bool btnKaydetClick();
    bool btnFarkliKaydetClick();
    void btnAcClick();
    void btnXmlUygulaClick();
    void btnMetinEkleClick();
    void btnSilClick();
    void refreshPreview();
    int previewPageCount() const;

    QTreeWidget *trNesneler = nullptr;
    QTableWidget *tblOzellikler = nullptr;
    QTabWidget *tabs = nullptr;
    QPlainTextEdit *edXml = nullptr;
    QPushButton *btnXmlUygula = nullptr;
    PageView *onizleme = nullptr;
    QScrollArea *onizlemeAlani = nullptr;
    QLabel *lOnizleme = nullptr;
    QToolButton *btnOncekiSayfa = nullptr;
    QToolButton *btnSonrakiSayfa = nullptr;
    QPushButton *btnAc = nullptr;
    QPushButton *btnKaydet = nullptr;
    QPushButton *btnFarkliKaydet = nullptr;
    QPushButton *btnMetinEkle = nullptr;
    QPushButton *btnSil = nullptr;
    QPushButton *btnKapat = nullptr;

protected:
    void done(int result) override;

private:
    struct Path {
        int page = -1;
        int band = -1;
        int object = -1;
    };

    void setTemplate(ReportTemplate report, const QString &fileName);
    void rebuildTree(const Path &select);
    void rebuildTree() { rebuildTree(Path{}); }
    Path selectedPath() const;
    void showProperties();
    void propertyEdited(QTableWidgetItem *item);
    void setModified(bool modified);
    void templateChanged();
    void refreshXml();
    bool saveTo(const QString &path);
    void updateTitle();
    void showPreviewPage(int page);
    void buildPreview();

    Prompter &m_prompter;
    CommandBoundary m_boundary;
    FileChooser *m_chooser = nullptr;
    std::unique_ptr<FileChooser> m_ownChooser;
    ReportTemplate m_template;
    QString m_fileName;
    bool m_modified = false;
    bool m_filling = false;
    std::vector<std::pair<QString, std::shared_ptr<DataSource>>> m_data;
    std::shared_ptr<PreparedReport> m_preview;
    QTimer m_previewTimer;
};

} // namespace zelvio::reportengine::ui
