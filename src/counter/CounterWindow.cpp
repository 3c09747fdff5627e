#include "counter/CounterWindow.h"
#include "core/Db.h"
#include "devices/CounterOrder.h"
#include "ui/Prompts.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>

CounterWindow::CounterWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(true);
}

bool CounterWindow::ownsFunctionKey(int key) const
{
    if (!m_keys.isEmpty())
        return m_keys.contains(key);
    // Counter windows use F3 to F9 for their own commands.
    return key >= Qt::Key_F3 && key <= Qt::Key_F9;
}

void CounterWindow::closeCounter()
{
    hide();
    emit counterClosed();
    if (!persistent())
        deleteLater();
}

bool CounterWindow::pressKey(int key)
{
    const auto it = m_keys.constFind(key);
    if (it == m_keys.constEnd())
        return false;
    const std::function<void()> command = it.value();
    command();
    return true;
}

void CounterWindow::bindKey(int key, std::function<void()> command)
{
    m_keys.insert(key, std::move(command));
}

void CounterWindow::bindKey(int key, QAbstractButton *button)
{
    bindKey(key, [button] {
        if (button->isEnabled())
            button->click();
    });
}

void CounterWindow::keyPressEvent(QKeyEvent *event)
{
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
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void CounterWindow::refuse(const counter::Refusal &refusal)
{
    refusal.show(this);
    afterRefusal(refusal.then());
}

void CounterWindow::afterRefusal(counter::Refusal::Then then)
{
    if (then == counter::Refusal::Then::Close)
        closeCounter();
}

void CounterWindow::guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const counter::Refusal &r) {
        refuse(r);
    } catch (const ::Refusal &e) {
        ui::Prompts::error(this, e.message());
    } catch (const DbError &e) {
        ui::Prompts::error(this, e.message());
    }
}

bool CounterWindow::devicesThenBook(devices::CounterOrder &order, const devices::Receipt &receipt,
                                    const std::function<void()> &book)
{
    try {
        return order.devicesThenBook(this, receipt, book).booked;
    } catch (const counter::Refusal &r) {
        refuse(r);
    } catch (const ::Refusal &e) {
        ui::Prompts::error(this, e.message());
    } catch (const DbError &e) {
        ui::Prompts::error(this, e.message());
    }
    return false;
}
