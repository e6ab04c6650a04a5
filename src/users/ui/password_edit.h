#pragma once

class QLineEdit;

namespace zelvio::users {

// Password boxes show every typed character as "*".
void maskPassword(QLineEdit *box);

} // namespace zelvio::users
