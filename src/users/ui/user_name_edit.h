#pragma once

#include <QLineEdit>

namespace zelvio::users {

// The login's user-name box: shows names in Turkish upper case and enters typed keys by
// typedUserNameText, so that what is shown is exactly the name that will be compared.
class UserNameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit UserNameEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void upperCaseAll();
};

} // namespace zelvio::users
