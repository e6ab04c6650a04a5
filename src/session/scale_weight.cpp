#include "session/scale_weight.h"

namespace zelvio::session {

ScaleWeight::ScaleWeight(QObject *parent) : QObject(parent), m_text(QStringLiteral("0.00")) {}

void ScaleWeight::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT changed(m_text);
}

} // namespace zelvio::session
