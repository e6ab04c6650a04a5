#pragma once

#include <functional>

namespace zelvio::app {

class CommandRegistry;

// What the commands do beyond opening their windows.
struct ProgramActions {
    std::function<void()> closeProgram;         // "İŞ SONU": close the main window, which ends the program
    std::function<void()> rebuildQuickSaleKeys; // after "ÜRÜNLER" and "Parametreler"
    std::function<void()> exportSm300;          // "Teraziler" → "SM300 (Digi)"
    std::function<void()> exportLs2;            // "Teraziler" → "LS-2 Serisi (Perkon)"
    std::function<void()> exportCas;            // "Teraziler" → "CAS Terazi"
    std::function<void()> backup;               // "Yedekle"
    std::function<void()> restore;              // "Yedekten Dön"
};

// The main window's commands, in the order of the toolbar and its menus: captions, separators,
// permission paths and the windows they open.
void addProgramCommands(CommandRegistry &commands, const ProgramActions &actions);

} // namespace zelvio::app
