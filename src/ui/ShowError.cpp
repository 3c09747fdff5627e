#include "ui/ShowError.h"
#include "ui/Prompts.h"

#include <QWidget>

namespace ui {

void showRefusal(QWidget *parent, const Refusal &refusal)
{
    switch (refusal.box()) {
    case Refusal::Box::Warning: Prompts::warning(parent, refusal.message(), refusal.caption()); break;
    case Refusal::Box::Information: Prompts::information(parent, refusal.message(), refusal.caption()); break;
    case Refusal::Box::Error: Prompts::error(parent, refusal.message(), refusal.caption()); break;
    }
}

void showDbError(QWidget *parent, const DbError &error)
{
    Prompts::error(parent, error.message());
}

bool focusField(QWidget *window, const QString &field)
{
    if (field.isEmpty())
        return false;
    auto *control = window->findChild<QWidget *>(field);
    if (!control)
        return false;
    control->setFocus();
    return true;
}

} // namespace ui
