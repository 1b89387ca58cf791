// The program's translations: translations/velorn_<language>.ts, built with
// the program into its resources (":/i18n/velorn_<language>.qm"). English
// holds the English help page, whose text lives only there; a new language
// is one more .ts file with the same messages.
#pragma once

class QString;
class QTranslator;

namespace velorn {

// Installs the translation for the user's language, where the program has
// one. Once, at start, after the application is made.
void installTranslations();

// The English translation, loaded on first use: the English help page
// reads from it whatever the user's language.
const QTranslator& englishTranslation();

}  // namespace velorn
