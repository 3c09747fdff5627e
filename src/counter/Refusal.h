#pragma once
// A counter refusal: the text the operator sees, the kind of box it comes in, and what the
// window does after the box (select the card number, reset, close, ...).

#include "core/Operators.h"
#include "ui/Prompts.h"

#include <QString>

class QWidget;

namespace counter {

class Refusal : public ::Refusal {
public:
    enum class Then {
        Stay,        // nothing more
        SelectCard,  // the card number text is selected
        FocusCard,   // the focus goes to the card number
        SelectGoods, // the goods entry text is selected
        Reset,       // the window is cleared
        Close,       // the counter window closes
    };

    explicit Refusal(const QString &message, ui::PromptKind kind = ui::PromptKind::Error, Then then = Then::Stay,
                     const QString &caption = {})
        : ::Refusal(message), m_kind(kind), m_then(then), m_caption(caption)
    {
    }

    ui::PromptKind kind() const { return m_kind; }
    Then then() const { return m_then; }
    QString caption() const { return m_caption; }

    // Shows the box (plain boxes with their caption as a warning box of that caption).
    void show(QWidget *parent) const;

    // "'abc'不是有效的数值！": a field that must hold a number does not.
    static Refusal notANumber(const QString &text);

private:
    ui::PromptKind m_kind;
    Then m_then;
    QString m_caption;
};

} // namespace counter
