/*
 * An in-memory display port for tests that records accepted frames, counts opens and closes, and
 * refuses opens or writes when its flags say so.
 */
#pragma once

#include "devices/display_port.h"

#include <QByteArray>
#include <QList>

namespace zelvio::devices::testing {

// A display port that keeps what is written, and fails on request.
class RecordingDisplayPort : public DisplayPort {
public:
    bool isOpen() const override { return m_open; }
    bool open() override
    {
        ++opens;
        m_open = !openFails;
        return m_open;
    }
    bool write(const QByteArray &frame) override
    {
        // Refused frames are not recorded, so an entry in writes proves that the port was open.
        if (!m_open)
            return false;
        if (failWrites)
            return false;
        writes.append(frame);
        return true;
    }
    void close() override
    {
        ++closes;
        m_open = false;
    }

    // Resets the record only; the open state and both failure flags stay as they are.
    void forget()
    {
        writes.clear();
        opens = 0;
        closes = 0;
    }

    QList<QByteArray> writes;
    int opens = 0;
    int closes = 0;
    bool openFails = false;
    bool failWrites = false;

private:
    bool m_open = false;
};

} // namespace zelvio::devices::testing
