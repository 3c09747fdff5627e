#pragma once
// The one place where a window shows what the logic refused or what the database said.

#include "core/Db.h"
#include "core/Refusal.h"

#include <optional>
#include <utility>

class QWidget;

namespace ui {

// The refusal's message in its box, with its caption when it has one.
void showRefusal(QWidget *parent, const Refusal &refusal);
// The database's own message in an error box.
void showDbError(QWidget *parent, const DbError &error);

// Runs `work`; a Refusal or a DbError thrown by it is shown and false returned.
template <class Work>
bool guarded(QWidget *parent, Work &&work)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const Refusal &refusal) {
        showRefusal(parent, refusal);
    } catch (const DbError &error) {
        showDbError(parent, error);
    }
    return false;
}

// As guarded; after a refusal was shown, `after(refusal)` runs (a window focuses the refused
// field, say).
template <class Work, class After>
bool guarded(QWidget *parent, Work &&work, After &&after)
{
    std::optional<Refusal> refused;
    const bool done = guarded(parent, [&] {
        try {
            std::forward<Work>(work)();
        } catch (const Refusal &refusal) {
            refused = refusal;
            throw;
        }
    });
    if (refused)
        std::forward<After>(after)(*refused);
    return done;
}

} // namespace ui
