/*
 * Installs Qt's own Chinese catalogues into the running application and makes a Chinese font the
 * application's first choice. Each translator is parented to the application object, so it lives
 * as long as the application does.
 */
#include "ui/QtTranslations.h"

#include <QApplication>
#include <QFont>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lanxi::ui {

bool loadQtTranslations()
{
    static bool loaded = false;
    // With no application object it returns false without caching, so a later call can still try;
    // after one success every call returns true at once.
    if (loaded || !QCoreApplication::instance())
        return loaded;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" names the modules' catalogues; "qtbase" alone where it is missing.
    for (const char *catalogue : {"qt", "qtbase"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(chinese, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)
            && QCoreApplication::installTranslator(translator)) {
            loaded = true;
            break;
        }
        delete translator;
    }
    return loaded;
}

} // namespace lanxi::ui

namespace lanxi::ui {

void preferChineseFont()
{
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), font.family()});
    QApplication::setFont(font);
}

} // namespace lanxi::ui
