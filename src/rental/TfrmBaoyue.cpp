/*
 * Builds the monthly-package counter window as two tabs, one for renting and one for returning,
 * each a counter window of its own. The frame routes F5 and F6 to the matching tab after bringing
 * it to the front, forwards F2 focus to whichever tab is showing, and asks both tabs whether they
 * hold unsaved work.
 */
#include "rental/TfrmBaoyue.h"
#include "rental/TfrmBaoyueRent.h"
#include "rental/TfrmBaoyueReturn.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lanxi::rental {

TfrmBaoyue::TfrmBaoyue(AppContext &ctx, QWidget *parent) : counter::CounterWindow(parent)
{
    setObjectName(QStringLiteral("frmBaoyue"));
    setWindowTitle(QStringLiteral("包月会员"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new TfrmBaoyueRent(ctx, PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new TfrmBaoyueReturn(ctx, PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("包月租赁"));
    PageControl1->addTab(TabSheet2, QStringLiteral("包月归还"));
    // Both tabs close through the frame, so closing from a tab goes through the same closeCounter
    // path as Esc.
    TabSheet1->setCloser([this] { closeCounter(); });
    TabSheet2->setCloser([this] { closeCounter(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading(QStringLiteral("【包月会员】")));
    layout->addWidget(PageControl1, 1);

    bindKey(Qt::Key_F2, [this] { focusFirstField(); });
    bindKey(Qt::Key_F5, [this] { rentOut(); });
    bindKey(Qt::Key_F6, [this] { returnLoans(); });
    bindKey(Qt::Key_Escape, [this] { closeCounter(); });
}

bool TfrmBaoyue::hasUnsavedWork() const
{
    // Work left on either tab counts, even on the tab that is not showing.
    return TabSheet1->hasUnsavedWork() || TabSheet2->hasUnsavedWork();
}

void TfrmBaoyue::focusFirstField()
{
    // Only a current tab that is a CounterWindow gets the focus call; anything else is ignored.
    if (auto *tab = qobject_cast<counter::CounterWindow *>(PageControl1->currentWidget()))
        tab->focusFirstField();
}

void TfrmBaoyue::rentOut()
{
    PageControl1->setCurrentWidget(TabSheet1);
    TabSheet1->rentOut();
}

void TfrmBaoyue::returnLoans()
{
    PageControl1->setCurrentWidget(TabSheet2);
    TabSheet2->returnLoans();
}

} // namespace lanxi::rental
