#pragma once

#include <QObject>
#include <QString>

namespace zelvio::session {

// The scale's current reading, as data: the device service sets it from the scale port, the counter
// screen shows it and the barcode entry reads it at the moment of Enter. The text is the weight as
// the scale reports it, with a point ("1.234"; "0.00" before any reading).
class ScaleWeight : public QObject {
    Q_OBJECT
public:
    explicit ScaleWeight(QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

Q_SIGNALS:
    void changed(const QString &text);

private:
    QString m_text;
};

} // namespace zelvio::session
