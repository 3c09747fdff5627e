/*
 * Routes every modal dialog through one global runner: with none installed, exec falls back to
 * QDialog::exec. ScriptedModals installs itself on construction and puts back the previous runner
 * on destruction, so runners nest.
 */
#include "ui/ModalRunner.h"

#include <QDialog>

namespace lanxi::ui {

namespace {
ModalRunner *g_runner = nullptr;
}

int ModalRunner::exec(QDialog &dialog)
{
    if (g_runner)
        return g_runner->run(dialog);
    return dialog.exec();
}

void ModalRunner::setRunner(ModalRunner *runner)
{
    g_runner = runner;
}

ModalRunner *ModalRunner::runner()
{
    return g_runner;
}

ScriptedModals::ScriptedModals() : m_previous(ModalRunner::runner())
{
    ModalRunner::setRunner(this);
}

ScriptedModals::~ScriptedModals()
{
    ModalRunner::setRunner(m_previous);
}

int ScriptedModals::run(QDialog &dialog)
{
    m_shown << dialog.windowTitle();
    // Preset to Rejected, so a step that only closes the window still returns Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!m_steps.isEmpty()) {
        const Step step = m_steps.takeFirst();
        step(dialog);
    }
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

} // namespace lanxi::ui
