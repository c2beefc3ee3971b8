#pragma once

#include <QLocale>
#include <QString>

namespace quillmere {

// The language the program speaks to a user of this locale: the first of the
// locale's UI languages that is English, the language the program is written in, or
// one the program has a translation for; English when none is.
QLocale::Language programLanguage(const QLocale& locale = QLocale());

// The program's translation for a language, as a resource (":/i18n/quillmere_de.qm").
QString translationFile(QLocale::Language language);

// Makes the application speak programLanguage(locale): installs the program's
// translation and Qt's own for that language (from QLibraryInfo's translations
// folder, when the system has it), so that the standard buttons and dialogs speak it
// too. The translators belong to the application. Returns the language. Numbers
// and dates keep the locale's own forms either way.
QLocale::Language installTranslations(const QLocale& locale = QLocale());

} // namespace quillmere
