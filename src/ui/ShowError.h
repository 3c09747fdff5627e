#pragma once
// The one place where a window shows what the logic refused or what the database said.

#include "core/Db.h"
#include "core/Refusal.h"

#include <exception>
#include <new>
#include <utility>

class QString;
class QWidget;

namespace lanxi::ui {

// Opens the window of a main window command for a refusal's remedy (the main window sets it).
class RemedyOpener {
public:
    virtual bool canOpen(const QString &command) const = 0;
    virtual void open(const QString &command) = 0;

protected:
    ~RemedyOpener() = default;
};
void setRemedyOpener(RemedyOpener *opener);

// The refusal's message in its box, with its caption when it has one. A refusal with a remedy
// that can be opened asks instead whether to open its window, and opens it on Yes.
void showRefusal(QWidget *parent, const Refusal &refusal);
// The question that offers a refusal's remedy.
QString remedyQuestion(const Refusal &refusal);
// The database's own message in an error box.
void showDbError(QWidget *parent, const DbError &error);

// Gives the focus to the child of `window` whose object name is `field`; false when there is none.
bool focusField(QWidget *window, const QString &field);

// What a failure other than a refusal or a database error says: the memory ran out, or
// anything else (with its own text when it has one).
QString outOfMemoryMessage();
QString unexpectedErrorMessage(const QString &detail = {});
// That message in an error box.
void showOutOfMemory(QWidget *parent);
void showUnexpectedError(QWidget *parent, const QString &detail = {});

// Runs `work`; whatever it throws is shown and false returned, so that a failure never ends the
// program: a Refusal in its box, after which `afterRefusal(refusal)` runs (to focus the refused
// field, say); a DbError with the database's message; anything else as an unexpected error. A
// booking in progress is rolled back by its Transaction as the exception leaves it.
template <class Work, class AfterRefusal>
bool guarded(QWidget *parent, Work &&work, AfterRefusal &&afterRefusal)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const Refusal &refusal) {
        showRefusal(parent, refusal);
        std::forward<AfterRefusal>(afterRefusal)(refusal);
    } catch (const DbError &error) {
        showDbError(parent, error);
    } catch (const std::bad_alloc &) {
        showOutOfMemory(parent);
    } catch (const std::exception &error) {
        showUnexpectedError(parent, QString::fromUtf8(error.what()));
    } catch (...) {
        showUnexpectedError(parent);
    }
    return false;
}

// The same without anything to do after a refusal's box.
template <class Work>
bool guarded(QWidget *parent, Work &&work)
{
    return guarded(parent, std::forward<Work>(work), [](const Refusal &) {});
}

// The same; after a refusal's box its field's control (the child of `parent` of that object
// name) gets the focus.
template <class Work>
bool guardedFocus(QWidget *parent, Work &&work)
{
    return guarded(parent, std::forward<Work>(work), [parent](const Refusal &refusal) { focusField(parent, refusal.field()); });
}

} // namespace lanxi::ui
