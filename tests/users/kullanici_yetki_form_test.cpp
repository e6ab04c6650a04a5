/*
 * Tests the permission editor, which shows one user's rights as a tree of check boxes and stores
 * them on save. Reset loads the rights into a store, the widget's items point back to the store's
 * nodes, and ticking an item updates its branch and its parents. Tests look items up by path, tick
 * them by key or by code, and then read the widget or the kullanici_yetki table. In the saved rows
 * 1 means not granted, 2 granted and 3 partly granted.
 */
#include "users_fixture.h"
#include "users/ui/kullanici_yetki_form.h"
#include "users/ui/permission_tree_widget.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace zelvio::users {
namespace {

class KullaniciYetkiFormTest : public test::UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        addUser(QStringLiteral("ali"), QStringLiteral("1"));
        // The user starts with this single row, so later row counts show whether a save took
        // place.
        grant(QStringLiteral("ALİ"), 20, 2); // RAPORLAR
        form = std::make_unique<TKullaniciYetki_Form>(context());
        form->Reset(QStringLiteral("ali"));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        UsersTest::TearDown();
    }
    // Finds the node number for the path in the store, then walks the widget until an item carries
    // that number. The result is null if none does, and callers use it unchecked, so the path must
    // exist.
    QTreeWidgetItem *item(const QString &path)
    {
        const int node = form->store().tree().find(path);
        for (QTreeWidgetItemIterator it(form->TreeYetki); *it; ++it) {
            if (nodeOfItem(*it) == node)
                return *it;
        }
        return nullptr;
    }
    Qt::CheckState shown(const char *path) { return item(QString::fromUtf8(path))->checkState(0); }
    int savedState(int id)
    {
        return scalar(QStringLiteral("select YETKI_DURUM from kullanici_yetki where USER_REF = 'ALİ' and YETKI_REF = :I"),
                      {{QStringLiteral("I"), id}})
            .toInt();
    }

    std::unique_ptr<TKullaniciYetki_Form> form;
};

TEST_F(KullaniciYetkiFormTest, TheCheckTreeShowsEveryNodeWithTheUsersStates)
{
    int items = 0;
    for (QTreeWidgetItemIterator it(form->TreeYetki); *it; ++it)
        ++items;
    EXPECT_EQ(items, nodeCount());
    EXPECT_EQ(form->TreeYetki->objectName(), QStringLiteral("TreeYetki"));
    EXPECT_EQ(shown("RAPORLAR"), Qt::Checked);
    EXPECT_EQ(shown("ÜRÜNLER"), Qt::Unchecked);
}

TEST_F(KullaniciYetkiFormTest, SpaceTicksACascadeAndParentsShowPartlyGranted)
{
    form->TreeYetki->setFocus();
    form->TreeYetki->setCurrentItem(item(QStringLiteral("TANIMLAR\\DİĞER İŞLEMLER")));
    QTest::keyClick(form->TreeYetki, Qt::Key_Space);
    EXPECT_EQ(shown("TANIMLAR\\DİĞER İŞLEMLER"), Qt::Checked);
    EXPECT_EQ(shown("TANIMLAR\\DİĞER İŞLEMLER\\TÜM İŞLEMLERİ SİL"), Qt::Checked);
    EXPECT_EQ(shown("TANIMLAR\\DİĞER İŞLEMLER\\ÜRÜN FİYATLARINI GÜNCELLE"), Qt::Checked);
    EXPECT_EQ(shown("TANIMLAR\\KDV TANIMLARI"), Qt::Unchecked);
    // One branch below is fully granted while KDV TANIMLARI is not, so the parent can be neither
    // checked nor unchecked.
    EXPECT_EQ(shown("TANIMLAR"), Qt::PartiallyChecked);

    // A partly granted parent ticked again grants the whole branch.
    form->TreeYetki->setCurrentItem(item(QStringLiteral("TANIMLAR")));
    QTest::keyClick(form->TreeYetki, Qt::Key_Space);
    EXPECT_EQ(shown("TANIMLAR"), Qt::Checked);
    EXPECT_EQ(shown("TANIMLAR\\TERAZİLER\\TERAZİYE GÖNDER (DİGİ SM300)"), Qt::Checked);
}

TEST_F(KullaniciYetkiFormTest, KaydetSavesEveryNodeAndCloses)
{
    // Setting the state in code raises the same change signal as a tick, so the parents are
    // brought up to date here too.
    item(QStringLiteral("ÜRÜNLER\\ÜRÜN SİL"))->setCheckState(0, Qt::Checked); // as a mouse tick would
    QTest::mouseClick(form->btnKaydet, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Saving turns the one row from SetUp into a row for each node, granted or not.
    EXPECT_EQ(rowsOf(QStringLiteral("ALİ")), nodeCount());
    EXPECT_EQ(savedState(4), 2);  // ÜRÜN SİL
    // One child was ticked and its sibling with id 2 was not, so the parent is stored as 3.
    EXPECT_EQ(savedState(1), 3);  // ÜRÜNLER, partly
    EXPECT_EQ(savedState(20), 2); // RAPORLAR, untouched
    EXPECT_EQ(savedState(2), 1);  // stored too, although not granted
    EXPECT_FALSE(dm->mqYetki->isOpen());
    EXPECT_EQ(form->store().tree().size(), nodeCount()); // kept until the next Reset
}

TEST_F(KullaniciYetkiFormTest, VazgecClosesWithoutSaving)
{
    item(QStringLiteral("ÜRÜNLER"))->setCheckState(0, Qt::Checked);
    QTest::mouseClick(form->btnVazgec, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    // Still the single row from SetUp, so the ticked branch was dropped.
    EXPECT_EQ(rowsOf(QStringLiteral("ALİ")), 1);
    EXPECT_FALSE(dm->mqYetki->isOpen());
}

TEST_F(KullaniciYetkiFormTest, OrphanRowsAreReportedAndTheRestIsShown)
{
    // The row names 999 as its parent, and no such node exists, so it can't be placed in the tree.
    db().exec(QStringLiteral("insert into yetkiler (YETKI_ID, YETKI_LEVEL, YETKI_ADI) values (900, 999, 'YETİM')"));
    EXPECT_THROW(form->Reset(QStringLiteral("ali")), InvalidPermissionData);
    int items = 0;
    for (QTreeWidgetItemIterator it(form->TreeYetki); *it; ++it)
        ++items;
    // nodeCount includes the orphan, hence one less. The exception is thrown without losing the
    // nodes that could be placed.
    EXPECT_EQ(items, nodeCount() - 1);
}

TEST_F(KullaniciYetkiFormTest, OpeningReportsOrphanRowsAndStillShowsTheEditor)
{
    db().exec(QStringLiteral("insert into yetkiler (YETKI_ID, YETKI_LEVEL, YETKI_ADI) values (900, 999, 'YETİM')"));
    // Giris shows the window itself, so it starts out hidden here.
    form->hide();
    bool shownAfterMessage = false;
    // Runs inside the modal loop that Giris starts. By then the message must have been given and
    // the window be visible; reject ends the loop and supplies the result checked below.
    QTimer::singleShot(0, form.get(), [&] {
        shownAfterMessage = form->isVisible() && prompter.texts() == QStringList{QStringLiteral("Geçersiz veri algılandı!")};
        form->reject();
    });
    EXPECT_EQ(form->Giris(QStringLiteral("ali")), QDialog::Rejected);
    EXPECT_TRUE(shownAfterMessage);
}

} // namespace
} // namespace zelvio::users
