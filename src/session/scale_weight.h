#pragma once

#include "util/fixed_point.h"

#include <QObject>
#include <QString>

namespace zelvio::session {

// The scale's current reading, as data: the device service sets it from the scale port, the counter
// screen shows its caption and the barcode entry sells its weight at the moment of Enter. The weight
// is the quantity the scale reader parsed once (zero when the pan is empty, the reading was not a
// weight or the scale is gone); the caption is what the scale display shows ("1.234"; "0.00" before
// any reading). Nothing parses the caption again.
class ScaleWeight : public QObject {
    Q_OBJECT
public:
    explicit ScaleWeight(QObject *parent = nullptr);

    util::Quantity weight() const { return m_weight; }
    QString text() const { return m_text; }
    void set(util::Quantity weight, const QString &caption);

Q_SIGNALS:
    void changed(const QString &caption);

private:
    util::Quantity m_weight;
    QString m_text;
};

} // namespace zelvio::session
