#pragma once

#include "counter/barcode_entry.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace zelvio::counter {

// The notice for a code the shop does not know. It beeps on every key, so a scanner that keeps
// sending codes cannot dismiss it: only "&Kapat" (mouse or Alt+K) closes it.
class TForm119 : public QDialog, public NotFoundNotice {
    Q_OBJECT
public:
    static constexpr int Kapat = 6;

    explicit TForm119(QWidget *parent = nullptr);

    // Shows the barcode and the message modally; returns 6.
    int Giris(const QString &barcode, const QString &message);
    void show(const QString &barcode, const QString &message) override { Giris(barcode, message); }

    // The beep and the error sound, played on showing and on every key.
    std::function<void()> alarm;

    QLabel *lBaslik = nullptr;
    QLabel *lBarkod = nullptr;
    QLabel *lMesaj = nullptr;
    QPushButton *btnKapat = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ring();
    bool m_closing = false;
};

} // namespace zelvio::counter
