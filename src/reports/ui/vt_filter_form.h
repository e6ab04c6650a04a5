#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zelvio::session {
class AppContext;
}

namespace zelvio::reports {

class TRaporParam;
class ValueEditor;
struct TKolonParam;

// The filter dialog "Süzgeç": one row per parameter of the run ("Parametre Adı", "Değeri"). Enter or a
// double-click opens the row's value editor, the right mouse button clears the focused row,
// "Temizle" clears them all, "Çalıştır" runs the report and leaves the dialog open for another try,
// "Kapat" or Esc closes it.
class TVtFilter_Form : public QDialog {
    Q_OBJECT
public:
    explicit TVtFilter_Form(session::AppContext &context, QWidget *parent = nullptr);
    ~TVtFilter_Form() override;

    // Shows the dialog modally for `run`; returns when the user closes it.
    int Giris(TRaporParam &run);
    // What Giris does before it shows the dialog: caption, header and rows.
    void prepare(TRaporParam &run);

    // The editor of the row's kind (nullptr for a kind without one).
    // `run` gives the text editor its lookups.
    static std::unique_ptr<ValueEditor> editorFor(const QString &kind, TKolonParam &param, TRaporParam *run,
                                                  QWidget *parent);
    // Opens the editor of `row` and shows the new value when it was confirmed.
    void openEditor(int row);
    void clearRow(int row);
    void btnTemizleClick();
    void btnCalistirClick();

    // How an editor is shown: modally unless a test drives it. True when confirmed.
    std::function<bool(ValueEditor &)> runEditor;

    QLabel *pnlBaslik = nullptr;
    QTreeWidget *lvParametreler = nullptr;
    QPushButton *btnTemizle = nullptr;
    QPushButton *btnCalistir = nullptr;
    QPushButton *btnKapat = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showRow(int row);

    session::AppContext &m_context;
    TRaporParam *m_run = nullptr;
};

// Opens the filter dialog for `run` over the active window.
int showFilterDialog(session::AppContext &context, TRaporParam &run);

} // namespace zelvio::reports
