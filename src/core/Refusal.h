#pragma once
// The one refusal type. Logic throws (or returns) a Refusal when the shop's rules say no: the
// exact text the operator sees, the box it comes in, the field that takes the focus afterwards
// (the control's object name, or a name the window maps), the box's caption when it is not the
// usual one, what a counter window does after the box and, when something the shop has not set
// up yet is missing, the main window command whose window sets it (its menu caption).

#include <QString>
#include <stdexcept>

namespace lanxi { inline namespace core {

class Refusal : public std::runtime_error {
public:
    enum class Box { Error, Warning, Information };
    enum class Then {
        Stay,  // nothing more than the focus
        Reset, // the window is cleared
        Close, // the window closes
    };

    explicit Refusal(const QString &message, Box box = Box::Error, QString field = {}, Then then = Then::Stay,
                     QString caption = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_box(box), m_field(std::move(field)),
          m_then(then), m_caption(std::move(caption))
    {
    }

    QString message() const { return m_message; }
    Box box() const { return m_box; }
    QString field() const { return m_field; }
    Then then() const { return m_then; }
    QString caption() const { return m_caption; }
    QString remedy() const { return m_remedy; }
    Refusal &withRemedy(QString command)
    {
        m_remedy = std::move(command);
        return *this;
    }

    // "'abc'不是有效的数值！": a field that must hold a number does not.
    static Refusal notANumber(const QString &text, QString field = {})
    {
        return Refusal(QStringLiteral("'") + text + QStringLiteral("'不是有效的数值！"), Box::Error, std::move(field));
    }

private:
    QString m_message;
    Box m_box;
    QString m_field;
    Then m_then;
    QString m_caption;
    QString m_remedy;
};

} } // namespace lanxi::core
