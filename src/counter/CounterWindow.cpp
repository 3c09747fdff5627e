/*
 * Gives the counter windows their shared behaviour: a table that maps unmodified keys to commands,
 * command and totals rows created on first use, enlarged amount-due totals, a heading label, and
 * refusal handling that focuses the named field and then stays, resets or closes. On the first
 * non-spontaneous show, every CounterList child and every total marked as due is connected to the
 * shared customer display, which then shows each added line's name and price and the amount due. A
 * window must create these children before it is first shown, because the connection happens only
 * once.
 */
#include "counter/CounterWindow.h"
#include "core/Refusal.h"
#include "counter/CounterList.h"
#include "devices/CustomerDisplay.h"
#include "ui/FormKit.h"
#include "ui/ShowError.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <utility>

namespace lanxi::counter {

namespace {
// Marks the total that is the amount due.
constexpr char dueProperty[] = "lanxiAmountDue";
} // namespace

CounterWindow::CounterWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(true);
    ui::installKeyboardWork();
}

void CounterWindow::focusFirstField()
{
    ui::focusFirstField(this);
}

void CounterWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shows that come from the window system, such as restoring the main window, neither greet the
    // customer again nor move the focus.
    if (!event->spontaneous()) {
        followOnDisplay();
        focusFirstField();
    }
}

void CounterWindow::followOnDisplay()
{
    devices::CustomerDisplay &display = devices::CustomerDisplay::shared();
    display.welcome();
    // std::exchange returns the old flag, which is false only on the first call, so the lists and
    // totals are connected once and no signal is connected twice on later shows.
    if (std::exchange(m_followed, true))
        return;
    // The name and the price a line shows, by the titles of the windows' lists.
    static const QStringList names = {QStringLiteral("商品名称")};
    // The first title in this list that the list has decides the price. A list with both 租金 and 押金
    // shows 租金.
    static const QStringList prices = {
        QStringLiteral("售价"),     QStringLiteral("会员售价"), QStringLiteral("每天租金"), QStringLiteral("应收租金"),
        QStringLiteral("租金"),     QStringLiteral("商品价格"), QStringLiteral("定价"),     QStringLiteral("押金"),
    };
    for (CounterList *list : findChildren<CounterList *>()) {
        connect(list, &CounterList::lineAdded, this, [list](int line) {
            devices::CustomerDisplay::shared().item(list->cellTitled(line, names), list->cellTitled(line, prices));
        });
    }
    for (QLineEdit *total : findChildren<QLineEdit *>()) {
        if (total->property(dueProperty).toBool())
            connect(total, &QLineEdit::textChanged, this,
                    [](const QString &text) { devices::CustomerDisplay::shared().total(text); });
    }
}

bool CounterWindow::ownsFunctionKey(int key) const
{
    // As soon as any key is bound, only the bound keys are owned, and F3 to F9 stop counting by
    // default.
    if (!m_keys.isEmpty())
        return m_keys.contains(key);
    // Counter windows use F3 to F9 for their own commands.
    return key >= Qt::Key_F3 && key <= Qt::Key_F9;
}

void CounterWindow::closeCounter()
{
    hide();
    emit counterClosed();
    // Deletion waits for the event loop, so handlers of counterClosed can still use the window; a
    // persistent window keeps its state while it is hidden.
    if (!persistent())
        deleteLater();
}

bool CounterWindow::pressKey(int key)
{
    const auto it = m_keys.constFind(key);
    if (it == m_keys.constEnd())
        return false;
    // The command is copied before it runs, so running it does not depend on the hash entry, which
    // the command may replace through bindKey.
    const std::function<void()> command = it.value();
    command();
    return true;
}

void CounterWindow::bindKey(int key, std::function<void()> command)
{
    // Binding a key again replaces its earlier command.
    m_keys.insert(key, std::move(command));
}

void CounterWindow::bindKey(int key, QAbstractButton *button)
{
    bindKey(key, [button] {
        // A disabled button ignores its key, so the key cannot get round the state of the button.
        if (button->isEnabled())
            button->click();
    });
}

void CounterWindow::bindFocus(int key, QWidget *field)
{
    bindKey(key, [field] { field->setFocus(Qt::ShortcutFocusReason); });
}

QHBoxLayout *CounterWindow::commandRow()
{
    if (!m_commandRow)
        m_commandRow = new QHBoxLayout;
    return m_commandRow;
}

QHBoxLayout *CounterWindow::totalsRow()
{
    if (!m_totalsRow) {
        m_totalsRow = new QHBoxLayout;
        // The stretch is added first and stays last. addTotal inserts before it, so the totals
        // pack to the left.
        m_totalsRow->addStretch();
    }
    return m_totalsRow;
}

QLineEdit *CounterWindow::addTotal(const char *objectName, const QString &caption)
{
    QLineEdit *total = ui::displayEdit(this, objectName);
    QHBoxLayout *row = totalsRow();
    // Row [stretch]: the caption goes in at 0, giving [caption, stretch]; the total goes in at 1,
    // giving [caption, total, stretch]; the next pair lands before the stretch in the same way.
    row->insertWidget(row->count() - 1, ui::caption(caption, total));
    row->insertWidget(row->count() - 1, total);
    return total;
}

void CounterWindow::showsDue(QLineEdit *total)
{
    total->setProperty(dueProperty, true);
    QFont f = total->font();
    // Scales whichever size the font has: a point size by 2.4, a pixel size by 12/5 in integers,
    // so 13 px becomes 31 px.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 2.4);
    else if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize() * 12 / 5);
    f.setBold(true);
    total->setFont(f);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for "99999.99" at that size.
    total->setMinimumWidth(QFontMetrics(f).horizontalAdvance(QStringLiteral("0")) * 10);
    QPalette p = total->palette();
    p.setColor(QPalette::Text, QColor(0xb0, 0x00, 0x00));
    total->setPalette(p);
}

QPushButton *CounterWindow::addCommand(const char *objectName, const QString &caption, int key,
                                       std::function<void()> run)
{
    QPushButton *button = ui::button(this, objectName, caption);
    commandRow()->addWidget(button);
    connect(button, &QPushButton::clicked, this, std::move(run));
    bindKey(key, button);
    return button;
}

void CounterWindow::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is ignored, so keypad keys count as unmodified. Keys with any other
    // modifier, and unbound keys, go to QWidget.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && pressKey(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QLabel *CounterWindow::heading(const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont f = label->font();
    // Only a point-sized font is enlarged; a pixel-sized heading keeps its size but still becomes
    // bold.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void CounterWindow::refuse(const Refusal &refusal)
{
    ui::showRefusal(this, refusal);
    afterRefusal(refusal);
}

void CounterWindow::afterRefusal(const Refusal &refusal)
{
    // An empty field name, or a name that no child has, leaves the focus where it is; the next
    // step still runs.
    if (!refusal.field().isEmpty()) {
        if (auto *field = findChild<QWidget *>(refusal.field())) {
            if (auto *edit = qobject_cast<QLineEdit *>(field))
                edit->selectAll();
            field->setFocus();
        }
    }
    // The field is focused first, then Close may hide or delete the window.
    switch (refusal.then()) {
    case Refusal::Then::Reset: resetWindow(); break;
    case Refusal::Then::Close: closeCounter(); break;
    case Refusal::Then::Stay: break;
    }
}

bool CounterWindow::guarded(const std::function<void()> &command)
{
    // Refusals caught by ui::guarded end in this window's afterRefusal, so an override in a
    // subclass also applies to guarded commands.
    return ui::guarded(this, command, [this](const Refusal &refusal) { afterRefusal(refusal); });
}

} // namespace lanxi::counter
