#pragma once
// A refused input of a member window: the text, the box it is shown in, and the control that
// gets the focus (or the selection) afterwards.

#include "ui/Prompts.h"

#include <QString>
#include <stdexcept>

namespace members {

struct Refusal {
    QString message;
    ui::PromptKind kind = ui::PromptKind::Error;
    QString field; // the name the window gives the control; empty for none

    // Shows the message in its box.
    void show(QWidget *parent) const
    {
        switch (kind) {
        case ui::PromptKind::Warning: ui::Prompts::warning(parent, message); break;
        case ui::PromptKind::Information: ui::Prompts::information(parent, message); break;
        default: ui::Prompts::error(parent, message); break;
        }
    }
};

// A refusal found while booking (a duplicate card, say), thrown out of the transaction.
class RefusedError : public std::runtime_error {
public:
    explicit RefusedError(Refusal refusal)
        : std::runtime_error(refusal.message.toStdString()), m_refusal(std::move(refusal)) {}
    const Refusal &refusal() const { return m_refusal; }

private:
    Refusal m_refusal;
};

} // namespace members
