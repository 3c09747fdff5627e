/*
 * Binds a settings window's widgets to profile keys. The builder calls record bindings whose
 * widgets are found by object name. fill copies profile values into the widgets. collect reads the
 * widgets back into pending writes, refusing blank or unparsable fields in the configured message
 * box and then vetting text values with Profile::refusalFor. check only validates, while save
 * validates and then writes each value in binding order. The message setters return the binder, so
 * calls can be chained before fill.
 */
#include "ui/SettingsBinder.h"
#include "core/Profile.h"
#include "core/SettingKeys.h"
#include "ui/Prompts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <QWidget>

#include <limits>
#include <vector>

namespace lanxi::ui {

namespace {

// fill and collect share this format, so a stored time such as "08:30" round-trips unchanged.
const QString timeFormat = QStringLiteral("hh:mm");

// The text a typing field holds; nullopt for other widgets.
std::optional<QString> typedText(QWidget *w)
{
    // An editable combo counts as a typing field; a fixed combo yields nullopt like any other
    // widget.
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->isEditable())
        return combo->currentText();
    return std::nullopt;
}

void show(QWidget *parent, const QString &message, Refusal::Box box, const QString &caption)
{
    switch (box) {
    case Refusal::Box::Warning: Prompts::warning(parent, message, caption); break;
    case Refusal::Box::Information: Prompts::information(parent, message, caption); break;
    case Refusal::Box::Error: Prompts::error(parent, message, caption); break;
    }
}

// Selecting the whole line edit lets the user retype the refused value over it.
void focus(QWidget *field)
{
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
}

} // namespace

SettingsBinder::SettingsBinder(QWidget *window, Profile &profile) : m_window(window), m_profile(profile)
{
}

SettingsBinder &SettingsBinder::blankMessage(const QString &text)
{
    m_blank = text;
    return *this;
}

SettingsBinder &SettingsBinder::invalidMessage(const QString &text)
{
    m_invalid = text;
    return *this;
}

SettingsBinder &SettingsBinder::messageBox(Refusal::Box box, const QString &caption)
{
    m_box = box;
    m_caption = caption;
    return *this;
}

SettingsBinder &SettingsBinder::writeFailureText(const QString &text)
{
    m_writeFailure = text;
    return *this;
}

// The search covers all descendants of the window; the assertion names the missing object in debug
// builds.
QWidget *SettingsBinder::child(const QString &objectName) const
{
    auto *w = m_window->findChild<QWidget *>(objectName);
    Q_ASSERT_X(w, "SettingsBinder", qPrintable(objectName));
    return w;
}

SettingsBinder &SettingsBinder::field(const QString &objectName, const SettingKey &key, int options)
{
    QWidget *w = child(objectName);
    // Bounds are applied only when the key sets at least one, and a missing side falls back to
    // int's limit: min 1 with no max gives 1..INT_MAX.
    if (auto *spin = qobject_cast<QSpinBox *>(w); spin && (key.min || key.max))
        spin->setRange(int(key.min.value_or(std::numeric_limits<int>::min())),
                       int(key.max.value_or(std::numeric_limits<int>::max())));
    // The binding stores the key's address, so the key must outlive the binder.
    m_bindings.append({Kind::Field, {w}, {&key}, {}, options, {}, nullptr});
    return *this;
}

SettingsBinder &SettingsBinder::item(const QString &objectName, const SettingKey &key, const QVariant &otherwise)
{
    // `otherwise` is the item data selected when no item matches the stored value.
    m_bindings.append({Kind::Item, {child(objectName)}, {&key}, {}, 0, otherwise, nullptr});
    return *this;
}

SettingsBinder &SettingsBinder::choice(const SettingKey &key, const QList<std::pair<QString, QVariant>> &radios)
{
    // One key with a value per radio: the checked radio's value is the setting.
    Binding b{Kind::Choice, {}, {&key}, {}, 0, {}, nullptr};
    for (const auto &[name, value] : radios) {
        b.widgets << child(name);
        b.values << value;
    }
    m_bindings.append(b);
    return *this;
}

SettingsBinder &SettingsBinder::oneOf(const QList<std::pair<QString, const SettingKey *>> &radios, const QString &otherwise)
{
    // Each radio here has its own boolean key; the `otherwise` radio has none and is checked when
    // no key is true.
    Binding b{Kind::OneOf, {}, {}, {}, 0, {}, otherwise.isEmpty() ? nullptr : child(otherwise)};
    for (const auto &[name, key] : radios) {
        b.widgets << child(name);
        b.keys << key;
    }
    m_bindings.append(b);
    return *this;
}

void SettingsBinder::fill()
{
    for (const Binding &b : m_bindings) {
        // Blocking the widgets' signals keeps filling from firing their change handlers; the
        // blockers release when the vector goes out of scope at the end of each binding.
        std::vector<QSignalBlocker> blockers;
        for (QWidget *w : b.widgets)
            blockers.emplace_back(w);
        switch (b.kind) {
        case Kind::Field: {
            const SettingKey &key = *b.keys.first();
            // With KeepWhenMissing, an absent key leaves the widget as the form set it.
            if ((b.options & KeepWhenMissing) && !key.isIn(m_profile))
                break;
            const QVariant value = key.read(m_profile);
            QWidget *w = b.widgets.first();
            if (auto *button = qobject_cast<QAbstractButton *>(w)) {
                button->setChecked(value.toBool());
            } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
                spin->setValue(value.toInt());
            } else if (auto *timeEdit = qobject_cast<QTimeEdit *>(w)) {
                const QTime time = QTime::fromString(value.toString().trimmed(), timeFormat);
                // An unreadable stored time, e.g. "25:00", falls back to the key's default.
                timeEdit->setTime(time.isValid() ? time : QTime::fromString(key.def.toString(), timeFormat));
            } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
                edit->setText(SettingKey::display(value));
            } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
                combo->setCurrentText(SettingKey::display(value));
            }
            break;
        }
        case Kind::Item: {
            auto *combo = qobject_cast<QComboBox *>(b.widgets.first());
            const QString value = b.keys.first()->read(m_profile).toString().trimmed();
            int index = -1;
            // Item data is compared case-insensitively with the trimmed value, and the first match
            // wins.
            for (int i = 0; i < combo->count() && index < 0; ++i)
                if (combo->itemData(i).toString().compare(value, Qt::CaseInsensitive) == 0)
                    index = i;
            // If `otherwise` is not among the items either, findData gives -1 and nothing is
            // selected.
            combo->setCurrentIndex(index >= 0 ? index : combo->findData(b.otherwise));
            break;
        }
        case Kind::Choice: {
            const QVariant value = b.keys.first()->read(m_profile);
            for (int i = 0; i < b.widgets.size(); ++i)
                if (b.values[i] == value) {
                    qobject_cast<QAbstractButton *>(b.widgets[i])->setChecked(true);
                    break;
                }
            break;
        }
        case Kind::OneOf: {
            QWidget *chosen = b.otherwiseRadio;
            for (int i = 0; i < b.widgets.size(); ++i)
                if (b.keys[i]->read(m_profile, false).toBool()) {
                    chosen = b.widgets[i];
                    break;
                }
            if (chosen)
                qobject_cast<QAbstractButton *>(chosen)->setChecked(true);
            break;
        }
        }
    }
}

bool SettingsBinder::collect(QList<Write> &writes)
{
    // Scanning continues past a refusal, so only the first refused widget is focused, but `blank`
    // is set by any blank required field, which then selects the blank message even if the first
    // refusal was an invalid value.
    QWidget *firstRefused = nullptr;
    bool blank = false;
    QList<std::pair<QString, QWidget *>> texts;
    for (const Binding &b : m_bindings) {
        switch (b.kind) {
        case Kind::Field: {
            const SettingKey &key = *b.keys.first();
            QWidget *w = b.widgets.first();
            if (const auto typed = typedText(w)) {
                // A refused field adds no write.
                if ((b.options & Required) && typed->trimmed().isEmpty()) {
                    blank = true;
                    firstRefused = firstRefused ? firstRefused : w;
                    break;
                }
                const QString text = (b.options & Trim) ? typed->trimmed() : *typed;
                const auto value = key.parse(text);
                if (!value) {
                    firstRefused = firstRefused ? firstRefused : w;
                    break;
                }
                writes.append({&key, *value});
                // Text values are kept for the profile's own refusal check, done only after every
                // field is accepted.
                if (key.type == SettingType::Text)
                    texts.append({text, w});
            } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
                writes.append({&key, button->isChecked()});
            } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
                writes.append({&key, spin->value()});
            } else if (auto *timeEdit = qobject_cast<QTimeEdit *>(w)) {
                writes.append({&key, timeEdit->time().toString(timeFormat)});
            }
            break;
        }
        case Kind::Item:
            // With no item selected, currentData is an invalid QVariant and is written as such.
            writes.append({b.keys.first(), qobject_cast<QComboBox *>(b.widgets.first())->currentData()});
            break;
        case Kind::Choice:
            // If no radio is checked, this key gets no write.
            for (int i = 0; i < b.widgets.size(); ++i)
                if (qobject_cast<QAbstractButton *>(b.widgets[i])->isChecked()) {
                    writes.append({b.keys.first(), b.values[i]});
                    break;
                }
            break;
        case Kind::OneOf:
            for (int i = 0; i < b.widgets.size(); ++i)
                writes.append({b.keys[i], qobject_cast<QAbstractButton *>(b.widgets[i])->isChecked()});
            break;
        }
    }
    // `writes` may already hold some values here; callers discard them on false.
    if (firstRefused) {
        show(m_window, blank ? m_blank : m_invalid, m_box, m_caption);
        focus(firstRefused);
        return false;
    }
    for (const auto &[text, w] : texts)
        if (const QString why = Profile::refusalFor(text); !why.isEmpty()) {
            Prompts::error(m_window, why);
            focus(w);
            return false;
        }
    return true;
}

// Validates and shows refusals without touching the profile.
bool SettingsBinder::check()
{
    QList<Write> writes;
    return collect(writes);
}

bool SettingsBinder::save()
{
    QList<Write> writes;
    if (!collect(writes))
        return false;
    // Writes stop at the first failure, and the values written before it remain in the profile.
    for (const Write &w : writes)
        if (!w.key->write(m_profile, w.value)) {
            Prompts::error(m_window, m_profile.writeFailure(m_writeFailure));
            return false;
        }
    return true;
}

} // namespace lanxi::ui
