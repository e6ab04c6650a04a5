#pragma once

#include <QString>

namespace zelvio::app {

// What the settings window changes on the counter screen. The main window implements it; tests use a
// recording one, so the settings rules can be checked without the whole counter.
class MainWindowPanels {
public:
    virtual ~MainWindowPanels() = default;
    virtual void setScalePanelVisible(bool visible) = 0;       // TeraziPanel
    virtual void setQuickSalePanelVisible(bool visible) = 0;   // hScrollBox
    virtual void setDiscountPanelVisible(bool visible) = 0;    // PanIskonto
    virtual void setPicturePanelVisible(bool visible) = 0;     // panResim
    virtual void setKeypadVisible(bool visible) = 0;           // NumPanel
    virtual void setPurchasePriceColumnAllowed(bool allowed) = 0; // basket column "A. FİYATI"
    virtual void setStatusText(const QString &text) = 0;        // StatusPanel
};

} // namespace zelvio::app
