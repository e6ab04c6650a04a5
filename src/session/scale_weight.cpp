/*
 * Stores the latest scale reading and signals caption changes.
 */
#include "session/scale_weight.h"

namespace zelvio::session {

ScaleWeight::ScaleWeight(QObject *parent) : QObject(parent), m_text(QStringLiteral("0.00")) {}

void ScaleWeight::set(util::Quantity weight, const QString &caption)
{
    // Kept even when the caption is unchanged and no signal follows.
    m_weight = weight;
    if (caption == m_text)
        return;
    m_text = caption;
    Q_EMIT changed(m_text);
}

} // namespace zelvio::session
