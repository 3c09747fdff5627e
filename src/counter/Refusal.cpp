/*
 * Shows a counter refusal in the box its kind names, with the refusal's caption.
 */
#include "counter/Refusal.h"

namespace counter {

void Refusal::show(QWidget *parent) const
{
    switch (m_kind) {
    case ui::PromptKind::Warning:
        ui::Prompts::warning(parent, message(), m_caption);
        break;
    case ui::PromptKind::Information:
        ui::Prompts::information(parent, message(), m_caption);
        break;
    // Every kind other than Warning and Information, Error included, is shown as an error box.
    default:
        ui::Prompts::error(parent, message(), m_caption);
        break;
    }
}

Refusal Refusal::notANumber(const QString &text)
{
    return Refusal(QStringLiteral("'%1'不是有效的数值！").arg(text));
}

} // namespace counter
