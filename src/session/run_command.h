#pragma once

#include <functional>

namespace zelvio::session {

class AppContext;

// The boundary of one command: a menu item, a key, a button. Every handler runs its work through it,
// so no error ever leaves a handler into Qt's event dispatch:
//
//   void TSomething_Form::btnKaydetClick()
//   {
//       if (!session::runCommand(m_context, [&] { save(); }))
//           return; // the user has been told; the window stays as it was
//       …
//   }
//
// By the time an error arrives here, the transaction scopes inside the handler have rolled back.
// Only then is it shown: a database error that the data module has already translated is not shown
// twice, a server error nobody translated is translated, a file or number error shows its own text,
// and anything unexpected is written to "Zelvio.Log" and shown. Messages the data module raised
// while the transaction was still open come now too. Returns true when the handler finished.
//
// A transaction still open at this point (the command runs inside another one) would put a box in
// front of the user while rows are locked: that is a programming error and is logged as such; the
// box then waits for the outer boundary.
bool runCommand(AppContext &context, const std::function<void()> &handler);

} // namespace zelvio::session
