#pragma once

#include <QDate>
#include <QLineEdit>

namespace zelvio::reports {

// A date typed as day.month.year. Leaving it with a text that is no date empties it, without a message.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
    // The date, or an invalid one when the edit is empty or holds no date.
    QDate date() const;
    void setDate(const QDate &date);
    // Rewrites the text as "dd.MM.yyyy", or empties it when it is no date.
    void normalize();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace zelvio::reports
