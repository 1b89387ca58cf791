#include "shell/translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace velorn {

namespace {

const QString kDirectory = QStringLiteral(":/i18n");
const QString kPrefix = QStringLiteral("velorn_");

}  // namespace

void installTranslations()
{
    // Owned by the application, so it lives as long as the strings it gives.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("velorn"), QStringLiteral("_"), kDirectory))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

const QTranslator& englishTranslation()
{
    static const QTranslator* english = [] {
        auto* t = new QTranslator;
        // Compiled in: a failure is a build fault, seen as the page's keys.
        (void)t->load(kPrefix + QStringLiteral("en"), kDirectory);
        return t;
    }();
    return *english;
}

}  // namespace velorn
