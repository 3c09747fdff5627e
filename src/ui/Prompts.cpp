/*
 * Sends every prompt through Prompts::ask, which passes a PromptRequest to the installed
 * PromptHandler. When none is installed, a static DialogHandler shows Qt message, input and file
 * dialogs. The convenience functions build the request, filling an empty message caption with a
 * default for its kind, and reduce the PromptAnswer to what the caller needs. ScriptedPrompts
 * installs itself for its lifetime and records each request. It answers questions, text inputs and
 * file choices from its queue, and acknowledges plain messages.
 */
#include "ui/Prompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace lanxi::ui {

namespace {

PromptHandler *g_handler = nullptr;

QString defaultCaption(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Warning: return QStringLiteral("警告");
    case PromptKind::Error: return QStringLiteral("错误");
    case PromptKind::Question: return QStringLiteral("确认");
    // Information, Box and any other kind share this caption.
    default: return QStringLiteral("提示");
    }
}

PromptAnswer showMessage(QWidget *parent, const PromptRequest &r)
{
    QMessageBox box(parent);
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    switch (r.kind) {
    case PromptKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptKind::Error: box.setIcon(QMessageBox::Critical); break;
    case PromptKind::Information: box.setIcon(QMessageBox::Information); break;
    case PromptKind::Question: box.setIcon(QMessageBox::Question); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    // A question gets Yes and No, with Yes as default and No as escape; the answer is accepted
    // only when Yes was clicked, so closing the box counts as No.
    if (r.kind == PromptKind::Question) {
        QPushButton *yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return {box.clickedButton() == yes, {}};
    }
    // Every other kind gets a single 确定 as default and escape, and is always accepted.
    QPushButton *ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return {true, {}};
}

class DialogHandler : public PromptHandler {
public:
    PromptAnswer ask(QWidget *parent, const PromptRequest &r) override
    {
        switch (r.kind) {
        case PromptKind::TextInput: {
            bool ok = false;
            const QString text = QInputDialog::getText(parent, r.caption, r.text,
                                                       r.password ? QLineEdit::Password : QLineEdit::Normal,
                                                       r.initial, &ok);
            // ok is false when the input dialog is cancelled; the text is returned either way.
            return {ok, text};
        }
        case PromptKind::OpenFile: {
            const QString path = QFileDialog::getOpenFileName(parent, r.caption, r.initial, r.filter);
            // Accepted is derived from the path, so a cancelled dialog and an empty path are the
            // same answer.
            return {!path.isEmpty(), path};
        }
        case PromptKind::SaveFile: {
            const QString path = QFileDialog::getSaveFileName(parent, r.caption, r.initial, r.filter);
            return {!path.isEmpty(), path};
        }
        default:
            return showMessage(parent, r);
        }
    }
};

DialogHandler &dialogHandler()
{
    // A function-local static, created on first use and shared by every call.
    static DialogHandler handler;
    return handler;
}

PromptRequest message(PromptKind kind, const QString &text, const QString &caption)
{
    PromptRequest r;
    r.kind = kind;
    r.text = text;
    // An empty caption takes the kind's default: a warning with no caption is titled 警告.
    r.caption = caption.isEmpty() ? defaultCaption(kind) : caption;
    return r;
}

} // namespace

PromptAnswer Prompts::ask(QWidget *parent, const PromptRequest &request)
{
    // The installed handler wins; without one the real dialogs are shown.
    PromptHandler *h = g_handler ? g_handler : &dialogHandler();
    return h->ask(parent, request);
}

void Prompts::warning(QWidget *parent, const QString &text, const QString &caption)
{
    ask(parent, message(PromptKind::Warning, text, caption));
}

void Prompts::error(QWidget *parent, const QString &text, const QString &caption)
{
    ask(parent, message(PromptKind::Error, text, caption));
}

void Prompts::information(QWidget *parent, const QString &text, const QString &caption)
{
    ask(parent, message(PromptKind::Information, text, caption));
}

bool Prompts::question(QWidget *parent, const QString &text, const QString &caption)
{
    return ask(parent, message(PromptKind::Question, text, caption)).accepted;
}

void Prompts::box(QWidget *parent, const QString &caption, const QString &text)
{
    ask(parent, message(PromptKind::Box, text, caption));
}

std::optional<QString> Prompts::textInput(QWidget *parent, const QString &caption, const QString &label,
                                          const QString &initial, bool password)
{
    PromptRequest r;
    r.kind = PromptKind::TextInput;
    // The caption goes in as given; no default caption is filled in for text input.
    r.caption = caption;
    r.text = label;
    r.initial = initial;
    r.password = password;
    const PromptAnswer a = ask(parent, r);
    // nullopt tells a cancel apart from accepted empty text.
    if (!a.accepted)
        return std::nullopt;
    return a.text;
}

QString Prompts::openFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    PromptRequest r;
    r.kind = PromptKind::OpenFile;
    r.caption = caption;
    r.initial = dir;
    r.filter = filter;
    const PromptAnswer a = ask(parent, r);
    // A declined choice comes back as an empty path.
    return a.accepted ? a.text : QString();
}

QString Prompts::saveFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    PromptRequest r;
    r.kind = PromptKind::SaveFile;
    r.caption = caption;
    r.initial = dir;
    r.filter = filter;
    const PromptAnswer a = ask(parent, r);
    return a.accepted ? a.text : QString();
}

void Prompts::setHandler(PromptHandler *handler)
{
    // Not owned and not chained: the previous handler is kept only by ScriptedPrompts.
    g_handler = handler;
}

PromptHandler *Prompts::handler()
{
    return g_handler;
}

ScriptedPrompts::ScriptedPrompts()
    : m_previous(Prompts::handler())
{
    Prompts::setHandler(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    Prompts::setHandler(m_previous);
}

PromptAnswer ScriptedPrompts::ask(QWidget *, const PromptRequest &request)
{
    m_asked.append(request);
    switch (request.kind) {
    case PromptKind::Question:
    case PromptKind::TextInput:
    case PromptKind::OpenFile:
    case PromptKind::SaveFile:
        // Answers are used in order; an empty queue declines, so a question gives false, a text
        // input nullopt and a file choice an empty path.
        if (!m_queue.isEmpty())
            return m_queue.takeFirst();
        return {false, {}};
    default:
        return {true, {}}; // messages are acknowledged and take no answer from the queue
    }
}

QStringList ScriptedPrompts::texts() const
{
    QStringList out;
    // The texts of every kind of request, in the order asked.
    for (const PromptRequest &r : m_asked)
        out << r.text;
    return out;
}

bool ScriptedPrompts::saw(PromptKind kind, const QString &text) const
{
    // True on the first request matching both kind and exact text.
    for (const PromptRequest &r : m_asked)
        if (r.kind == kind && r.text == text)
            return true;
    return false;
}

} // namespace lanxi::ui
