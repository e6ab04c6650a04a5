#pragma once

#include <QAbstractItemModelTester>
#include <QStringList>
#include <memory>

namespace zelvio::test {

// Runs QAbstractItemModelTester on a model for the life of the object and collects what it
// complains about, so a broken model fails the GoogleTest case instead of aborting the process.
class ModelChecker {
public:
    explicit ModelChecker(QAbstractItemModel *model);
    ~ModelChecker();

    QStringList failures() const;

private:
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

} // namespace zelvio::test
