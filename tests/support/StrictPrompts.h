#pragma once
// The strict mode of ui::ScriptedPrompts for window tests: a question, text input or file
// choice that the test did not script fails the test, and so does an answer left unused when
// the test function ends.

#include "ui/Prompts.h"

#include <QTest>
#include "Namespaces.h"

namespace testdb {

class StrictPrompts : public ui::ScriptedPrompts {
public:
    StrictPrompts() = default;
    ~StrictPrompts() override
    {
        if (pendingAnswers() > 0 && !QTest::currentTestFailed())
            QTest::qFail(qPrintable(QStringLiteral("%1 scripted answer(s) never used").arg(pendingAnswers())),
                         __FILE__, __LINE__);
    }

    ui::PromptAnswer ask(QWidget *parent, const ui::PromptRequest &request) override
    {
        if (takesAnswer(request.kind) && pendingAnswers() == 0)
            QTest::qFail(qPrintable(QStringLiteral("unscripted prompt: ") + request.text), __FILE__, __LINE__);
        return ScriptedPrompts::ask(parent, request);
    }

private:
    static bool takesAnswer(ui::PromptKind kind)
    {
        return kind == ui::PromptKind::Question || kind == ui::PromptKind::TextInput
               || kind == ui::PromptKind::OpenFile || kind == ui::PromptKind::SaveFile;
    }
};

} // namespace testdb
