#pragma once

#include <QString>

class QWidget;

namespace zelvio::reportengine::ui {

// File dialogs of the preview and the designer, behind an interface so that tests answer them.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path, or an empty text when the user cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter) = 0;
};

// Qt's file dialogs.
class QtFileChooser : public FileChooser {
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter) override;
};

} // namespace zelvio::reportengine::ui
