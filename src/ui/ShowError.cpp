/*
 * Turns refusals, database errors and other failures into message boxes through Prompts; a refusal
 * whose remedy the registered RemedyOpener can open becomes a yes/no question instead. The opener
 * is one file-wide pointer set by setRemedyOpener and null until then, so remedies are offered
 * only once it is set.
 */
#include "ui/ShowError.h"
#include "ui/Prompts.h"

#include <QWidget>

namespace lanxi::ui {

namespace {
RemedyOpener *remedyOpener = nullptr;
}

void setRemedyOpener(RemedyOpener *opener)
{
    remedyOpener = opener;
}

QString remedyQuestion(const Refusal &refusal)
{
    return refusal.message() + QStringLiteral("\n\n现在打开“%1”吗？").arg(refusal.remedy());
}

void showRefusal(QWidget *parent, const Refusal &refusal)
{
    // All three must hold: a remedy, an opener, and an opener that accepts the command; otherwise
    // the refusal gets its own kind of box.
    if (!refusal.remedy().isEmpty() && remedyOpener && remedyOpener->canOpen(refusal.remedy())) {
        if (Prompts::question(parent, remedyQuestion(refusal), refusal.caption()))
            remedyOpener->open(refusal.remedy());
        return;
    }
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

QString outOfMemoryMessage()
{
    return QStringLiteral("内存不足，操作没有完成！");
}

QString unexpectedErrorMessage(const QString &detail)
{
    QString text = QStringLiteral("程序出现意外错误，操作没有完成！");
    // A detail of blanks only adds nothing; any other detail is appended trimmed.
    if (!detail.trimmed().isEmpty())
        text += QStringLiteral("\n\n错误信息：") + detail.trimmed();
    return text;
}

void showOutOfMemory(QWidget *parent)
{
    Prompts::error(parent, outOfMemoryMessage());
}

void showUnexpectedError(QWidget *parent, const QString &detail)
{
    Prompts::error(parent, unexpectedErrorMessage(detail));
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

} // namespace lanxi::ui
