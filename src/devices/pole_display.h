#pragma once

#include "devices/display_port.h"
#include "devices/pole_display_frames.h"
#include "util/fixed_point.h"

#include <QObject>
#include <QString>

namespace zelvio::devices {

enum class DisplayState {
    Off,         // the display is not in use ("Cihaz Kullanıma" is "Kapalı" or nothing)
    Ready,       // in use, and the last greeting and the last write reached the port
    Unavailable, // in use, but the port could not be opened or a write failed; the sale goes on
};

// The customer pole display: turns what happens at the counter into frames for the configured
// protocol and writes them to its port. It never throws and never asks the user anything: a display
// that is missing, unplugged or broken is closed and the sale goes on.
//
// Two kinds of write:
//  - the message routines (Display_Welcome, Display_Tesekkur, Display_Tesekkur2, Display_Offline)
//    open the port when needed, send and close it again; the greeting also decides
//    CustomerDisplayCheck (true when the port could be opened);
//  - the sales-flow writes (product added, totals, payment, sale completed) run only while the
//    display is in use and CustomerDisplayCheck is true, open the port when needed, leave it open,
//    and close it on any error.
class PoleDisplay : public QObject {
    Q_OBJECT
public:
    // `port` must outlive the display.
    explicit PoleDisplay(DisplayPort &port, QObject *parent = nullptr);

    // "Cihaz Kullanıma" is "Açık".
    void setInUse(bool inUse);
    bool inUse() const { return m_inUse; }
    // Chosen by the text of the baud box (displayProtocolForBaudText).
    void setProtocol(DisplayProtocol protocol) { m_protocol = protocol; }
    DisplayProtocol protocol() const { return m_protocol; }
    void setTexts(const DisplayTexts &texts) { m_texts = texts; }
    const DisplayTexts &texts() const { return m_texts; }

    // Whether the last greeting could open the port; the sales flow writes only while it is true.
    bool CustomerDisplayCheck() const { return m_check; }
    DisplayState state() const;

    // The message routines. The settings window's "Kasa Açık" and "Kasa Kapalı" call the first and
    // the last directly, whatever "Cihaz Kullanıma" says.
    void Display_Welcome();
    void Display_Tesekkur();
    // `changeText` is the upper line as shown, e.g. "PARA ÜSTÜ: 5,00TL"; cut to 20 characters.
    void Display_Tesekkur2(const QString &changeText);
    void Display_Offline();

    // The counter's occasions.
    // A product went into the basket: its name, the quantity of this addition, the line's unit text
    // and the line's amount after the addition.
    void productAdded(const QString &name, util::Quantity quantity, const QString &unit, util::Money lineAmount);
    // Totals were recomputed; `total` is the grand total the big caption shows.
    void totalsRecomputed(util::Money total);
    // The show-total action (F9).
    void showTotal(util::Money total);
    void paymentChosen(frames::Payment payment, util::Money total);
    // The sale was recorded; `change` is what the change window shows (0 without change).
    void saleCompleted(util::Money total, util::Money change);
    // The counter was reset for the next customer, or the program started after login.
    void greetNextCustomer();
    // The main window is closing.
    void tillClosing();

    // The port closed itself because the device went away (USB adapter pulled).
    void portLost();

Q_SIGNALS:
    void stateChanged(zelvio::devices::DisplayState state);

private:
    bool salesFlowAllowed() const { return m_inUse && m_check; }
    void salesFlowWrite(const DisplayFrames &frames);
    // Opens the port when needed; false (port closed) when it cannot.
    bool ensureOpen();
    bool writeAll(const DisplayFrames &frames);
    // Opens when needed, sends, closes; a greeting also decides CustomerDisplayCheck.
    void messageRoutine(const DisplayFrames &frames, bool greeting = false);
    void setFailed(bool failed);
    void publishState();

    DisplayPort &m_port;
    bool m_inUse = false;
    DisplayProtocol m_protocol = DisplayProtocol::None;
    DisplayTexts m_texts;
    bool m_check = false;
    bool m_failed = false;
    DisplayState m_published = DisplayState::Off;
};

} // namespace zelvio::devices

Q_DECLARE_METATYPE(zelvio::devices::DisplayState)
