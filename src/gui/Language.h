// The language of the window program's texts: which catalog is taken, and
// loading it. The texts written in the code are the program's own; a
// catalog (po/*.po, installed as <locale>/<language>/LC_MESSAGES/subtrak.mo)
// gives them in another language; on Windows wxWidgets' own catalog (wxstd)
// gives its standard dialogs' texts, on Linux GTK's catalogs do. Numbers are never written in the language's
// way: the process keeps the C locale's numbers.
#pragma once

#include <string>
#include <string_view>

class wxString;

namespace subtrak {

// The languages the program has catalogs for.
inline constexpr std::string_view CatalogLanguages[] = {"cs", "pl", "en"};

// The catalog language a locale or language name asks for: "cs_CZ.UTF-8",
// "cs" or "cs_CZ@euro" give "cs"; "C", "POSIX", "" and every language
// without a catalog give "" (no catalog: the texts as written).
std::string CatalogLanguageOf(std::string_view name);

// The language of this run: SUBTRAK_LANG when set (cs, pl, en or C), else
// the system's: on Linux the first of LC_ALL, LC_MESSAGES and LANG that is
// set, on Windows the user's language of the interface.
std::string RunLanguage();

// Loads the catalogs of `language` ("" loads none) from the locale folders
// beside the program: "locale" beside it (Windows, the build folder) and
// "../share/locale" (an install on Linux); makes them the ones texts are
// translated with. Returns whether the
// program's catalog was found. With a language, the process takes the
// user's locale for all but numbers (LC_NUMERIC stays "C"); without one it
// stays in the C locale, as the program always ran.
bool UseLanguage(const std::string& language);

// A file dialog's filter as the core gives it ("Titulky (*.srt;...)|*.srt;...
// |Všechny soubory (*.*)|*.*") in the window's language: the words naming a
// kind of file are translated, the format names and patterns kept.
wxString WindowFilter(std::string_view filter);

// Whether texts are shown in a catalog's language, not as written.
bool LanguageChosen();

}  // namespace subtrak
