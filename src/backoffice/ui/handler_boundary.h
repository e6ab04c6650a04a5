#pragma once

#include <functional>

namespace zelvio {
class Prompter;
}

namespace zelvio::backoffice {

// Runs the work of one button or menu command. A failure is shown through the prompter only after
// the work has unwound, so its transaction is already rolled back when the box appears; errors the
// data module has shown itself are not shown twice. True when the work finished.
bool runAtBoundary(Prompter &prompter, const std::function<void()> &work);

} // namespace zelvio::backoffice
