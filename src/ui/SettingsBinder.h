#pragma once
// Binds a settings window's fields, found by object name, to their keys (core/SettingKeys.h):
// fill() shows the stored values, save() writes the fields back.
//
// A QLineEdit or an editable QComboBox shows a text or a number, a QComboBox with item data the
// item of the key's value, a QCheckBox a yes/no, a QSpinBox a whole number (its range is the
// key's limits), a QTimeEdit a time written hh:mm. Radio buttons either choose one key's value
// (choice) or each show a yes/no key of its own (oneOf). Filling sends no change signals; the
// window updates what depends on its fields itself.
//
// save() checks every value before it writes any: a required field left blank, a field that
// holds no number of its key or one outside the key's limits (the window's own messages), and a
// text the file cannot hold (Profile::refusalFor, an error box). A refusal's message goes
// through ui::Prompts and the refused field takes the focus; nothing is written. A write that
// fails shows Profile::writeFailure after the window's text.

#include "core/Refusal.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace lanxi { inline namespace core { class Profile; } }
class QWidget;
namespace lanxi { inline namespace core { struct SettingKey; } }

namespace lanxi::ui {

class SettingsBinder {
public:
    enum Option {
        Trim = 1,           // the text is saved without blanks around it
        Required = 2,       // a blank field (blanks only) is refused with blankMessage
        KeepWhenMissing = 4 // a key missing from the file leaves the field as it is
    };

    // `profile` is the file that every bound key lives in.
    SettingsBinder(QWidget *window, Profile &profile);

    // The window's texts: for a Required field left blank (the focus goes to the first field
    // refused), for a field that holds no number of its key, their box (an error box without a
    // caption unless said), and the text before the file's path when a write fails.
    SettingsBinder &blankMessage(const QString &text);
    SettingsBinder &invalidMessage(const QString &text);
    SettingsBinder &messageBox(Refusal::Box box, const QString &caption = {});
    SettingsBinder &writeFailureText(const QString &text);

    SettingsBinder &field(const QString &objectName, const SettingKey &key, int options = 0);
    // A QComboBox whose item data are the key's values (letter case and blanks ignored); a value
    // of no item selects the item of `otherwise`.
    SettingsBinder &item(const QString &objectName, const SettingKey &key, const QVariant &otherwise);
    // Radio buttons choosing the key's value, each standing for one value; filling checks the
    // one of the stored value. With no radio checked nothing is saved for the key.
    SettingsBinder &choice(const SettingKey &key, const QList<std::pair<QString, QVariant>> &radios);
    // Radio buttons of one group, each with a yes/no key: filling checks the first whose key
    // the file sets to yes, else `otherwise` (when named; else the window's choice stays).
    // Each key is saved as whether its radio is checked.
    SettingsBinder &oneOf(const QList<std::pair<QString, const SettingKey *>> &radios, const QString &otherwise = {});

    void fill();
    // Checks every field as save() does, showing the first refusal; true when none is refused.
    bool check();
    // check(), then writes every bound key in the order bound; false after a refusal or a
    // failed write.
    bool save();

private:
    enum class Kind { Field, Item, Choice, OneOf };
    struct Binding {
        Kind kind = Kind::Field;
        QList<QWidget *> widgets;
        QList<const SettingKey *> keys; // one, or one per radio (oneOf)
        QVariantList values;            // choice: the value of each radio
        int options = 0;
        QVariant otherwise;             // item: the data of the fallback item
        QWidget *otherwiseRadio = nullptr;
    };
    struct Write {
        const SettingKey *key;
        QVariant value;
    };
    QWidget *child(const QString &objectName) const;
    // The values to write; false, having shown the refusal, when one is refused.
    bool collect(QList<Write> &writes);

    QWidget *m_window;
    Profile &m_profile;
    QString m_blank;
    QString m_invalid;
    Refusal::Box m_box = Refusal::Box::Error;
    QString m_caption;
    QString m_writeFailure = QStringLiteral("设置文件无法写入：");
    QList<Binding> m_bindings;
};

} // namespace lanxi::ui
