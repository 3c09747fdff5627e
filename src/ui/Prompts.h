#pragma once
// Every message box, input box and file dialog of the program goes through Prompts.
// Tests install a ScriptedPrompts handler that records each prompt and answers it.

#include <QList>
#include <QString>
#include <optional>

class QWidget;

namespace lanxi::ui {

enum class PromptKind {
    Warning,     // wrong input
    Error,       // a refusal or failure
    Information, // success
    Question,    // Yes/No confirmation
    Box,         // plain box with its own caption
    TextInput,   // one line of text
    OpenFile,    // choose an existing file
    SaveFile,    // choose a file to write
};

struct PromptRequest {
    PromptKind kind = PromptKind::Information;
    QString caption;
    QString text;
    QString initial;  // text input: initial text; file choice: folder or file to start from
    QString filter;   // file choice: name filter
    bool password = false; // text input: characters shown as '*'
};

struct PromptAnswer {
    bool accepted = true; // OK or Yes; false for Cancel or No
    QString text;         // text input or chosen file
};

class PromptHandler {
public:
    virtual ~PromptHandler() = default;
    virtual PromptAnswer ask(QWidget *parent, const PromptRequest &request) = 0;
};

class Prompts {
public:
    static void warning(QWidget *parent, const QString &text, const QString &caption = {});
    static void error(QWidget *parent, const QString &text, const QString &caption = {});
    static void information(QWidget *parent, const QString &text, const QString &caption = {});
    // True for Yes.
    static bool question(QWidget *parent, const QString &text, const QString &caption = {});
    static void box(QWidget *parent, const QString &caption, const QString &text);
    // The typed text, or nullopt when cancelled.
    static std::optional<QString> textInput(QWidget *parent, const QString &caption, const QString &label,
                                            const QString &initial = {}, bool password = false);
    // The chosen path, or an empty text when cancelled.
    static QString openFile(QWidget *parent, const QString &caption, const QString &dir = {},
                            const QString &filter = {});
    static QString saveFile(QWidget *parent, const QString &caption, const QString &dir = {},
                            const QString &filter = {});

    // Replaces the real dialogs (nullptr restores them). The handler is not owned.
    static void setHandler(PromptHandler *handler);
    static PromptHandler *handler();

    static PromptAnswer ask(QWidget *parent, const PromptRequest &request);
};

// Records every prompt and installs itself for its lifetime. Questions, text inputs and file
// choices take their answers from a queue, in order; with an empty queue a question is
// answered No and an input or file choice is cancelled. Messages are simply acknowledged.
class ScriptedPrompts : public PromptHandler {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    void answer(const PromptAnswer &a) { m_queue.append(a); }
    void answerYes() { answer({true, {}}); }
    void answerNo() { answer({false, {}}); }
    void answerText(const QString &text) { answer({true, text}); }
    void answerCancel() { answer({false, {}}); }

    PromptAnswer ask(QWidget *parent, const PromptRequest &request) override;

    const QList<PromptRequest> &asked() const { return m_asked; }
    // Texts of the prompts so far, for compact checks.
    QStringList texts() const;
    int count() const { return int(m_asked.size()); }
    bool saw(PromptKind kind, const QString &text) const;
    void clear() { m_asked.clear(); m_queue.clear(); }
    int pendingAnswers() const { return int(m_queue.size()); }

private:
    QList<PromptRequest> m_asked;
    QList<PromptAnswer> m_queue;
    PromptHandler *m_previous = nullptr;
};

} // namespace lanxi::ui
