#pragma once

#include <QStringList>

namespace zelvio::settings {

// The fixed choices of the settings window's boxes. The ini files store the index into these lists,
// so their order is part of the file format.
namespace choices {
const QStringList &onOff();        // "Kapalı", "Açık"
const QStringList &weightUnits();  // "Gram", "Kilogram"
const QStringList &scaleMakes();   // "SEÇİNİZ", "TEM", "DİKOMSAN", "CAS SW", "CAS ER"
const QStringList &ports();        // "Com1" … "Com9"
const QStringList &baudRates();    // "Custom", "110" … "256000" and an empty last entry
const QStringList &dataBits();     // "5" … "8"
const QStringList &stopBits();     // "1", "1.5", "2"
const QStringList &parities();     // "None", "Odd", "Even", "Mark", "Space"
const QStringList &flowControls(); // "Hardware", "Software", "None", "Custom"
const QStringList &displayModels();

// The text at `index`, or an empty text when nothing (or nothing valid) is selected.
QString textAt(const QStringList &list, int index);
} // namespace choices

// Named indices where the program acts on a particular choice.
namespace choice {
inline constexpr int Off = 0;
inline constexpr int On = 1;
inline constexpr int MakeNotChosen = 0; // "SEÇİNİZ"
inline constexpr int MakeTem = 1;
inline constexpr int Baud9600 = 7;
inline constexpr int DataBits8 = 3;
inline constexpr int StopBits1 = 0;
inline constexpr int ParityNone = 0;
inline constexpr int FlowNone = 2;
} // namespace choice

} // namespace zelvio::settings
