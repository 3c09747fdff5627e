#pragma once
// Runs a modal window and waits for it. Tests install a ScriptedModals runner that shows the
// window and drives it without a nested event loop.

#include <QList>
#include <QString>
#include <functional>

class QDialog;

namespace lanxi::ui {

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual int run(QDialog &dialog) = 0;

    // Runs the dialog through the installed runner (QDialog::exec when none) and returns its result.
    static int exec(QDialog &dialog);
    // Replaces the runner (nullptr restores exec). Not owned.
    static void setRunner(ModalRunner *runner);
    static ModalRunner *runner();
};

// Installs itself for its lifetime. Each modal window shown takes the next step from the queue:
// the step gets the shown window and acts on it (types, clicks). A window still open after its
// step is rejected. With an empty queue the window is rejected at once.
class ScriptedModals : public ModalRunner {
public:
    using Step = std::function<void(QDialog &)>;
    ScriptedModals();
    ~ScriptedModals() override;

    void then(Step step) { m_steps.append(std::move(step)); }
    int run(QDialog &dialog) override;

    // Captions of the windows shown so far, in order.
    const QStringList &shown() const { return m_shown; }
    int pendingSteps() const { return int(m_steps.size()); }

private:
    QList<Step> m_steps;
    QStringList m_shown;
    ModalRunner *m_previous = nullptr;
};

} // namespace lanxi::ui
