#include "common/translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace quillmere {

QLocale::Language programLanguage(const QLocale& locale)
{
    for (const QString& name : locale.uiLanguages()) {
        const QLocale::Language language = QLocale(name).language();
        if (language == QLocale::English || QFile::exists(translationFile(language))) {
            return language;
        }
    }
    return QLocale::English;
}

QString translationFile(QLocale::Language language)
{
    // The language's code alone ("de" of "de_DE"): one translation serves every country.
    const QString code = QLocale(language).name().section(QLatin1Char('_'), 0, 0);
    return QStringLiteral(":/i18n/quillmere_%1.qm").arg(code);
}

QLocale::Language installTranslations(const QLocale& locale)
{
    const QLocale::Language language = programLanguage(locale);
    if (language == QLocale::English) {
        return language;
    }
    QCoreApplication* app = QCoreApplication::instance();
    // Qt's first: a translator installed later is asked first, so the program's own
    // texts win where both translate the same one (buttons named in QMessageBox's).
    auto* qt = new QTranslator(app);
    if (qt->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
    }
    auto* program = new QTranslator(app);
    if (program->load(translationFile(language))) {
        QCoreApplication::installTranslator(program);
    } else {
        delete program;
    }
    return language;
}

} // namespace quillmere
