#include "platform/key_press.h"

#include "qt_printers.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zelvio::platform {
namespace {

TEST(PostKeyPress, KeysArriveWhenTheEventLoopRunsAsIfTyped)
{
    QLineEdit entry;
    entry.show();
    QSignalSpy enter(&entry, &QLineEdit::returnPressed);

    entry.setText(QStringLiteral("869"));
    postKeyPress(&entry, Qt::Key_4, QStringLiteral("4"));
    postKeyPress(&entry, 0, QStringLiteral("ş"));
    postEnter(&entry);
    // Queued: the handler that posted them finishes first, as the quick-sale buttons rely on.
    EXPECT_EQ(entry.text(), QStringLiteral("869"));
    EXPECT_EQ(enter.count(), 0);

    QApplication::processEvents();
    EXPECT_EQ(entry.text(), QStringLiteral("8694ş"));
    EXPECT_EQ(enter.count(), 1);
}

TEST(PostKeyPress, TargetGoneBeforeDeliveryIsHarmless)
{
    QLineEdit survivor;
    QSignalSpy enter(&survivor, &QLineEdit::returnPressed);
    auto *entry = new QLineEdit;
    postEnter(entry);
    postEnter(&survivor);
    delete entry; // Qt drops events posted to a deleted object
    postEnter(nullptr);
    QApplication::processEvents();
    // The keys meant for the others still arrive, once each.
    EXPECT_EQ(enter.count(), 1);
}

} // namespace
} // namespace zelvio::platform
