#include "gui/Language.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/utils.h>

#ifdef __WXMSW__
#include <windows.h>
#endif

namespace subtrak {

namespace {

constexpr const char* Domain = "subtrak";

// The catalogs are looked for only where this program puts them: a file for
// each name, no folder walked, so that a start with a catalog costs a few
// file look-ups more.
class TCatalogFolders final : public wxTranslationsLoader {
public:
    explicit TCatalogFolders(std::vector<wxString> folders) : Folders(std::move(folders)) {}

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override
    {
        const wxString path = Find(domain, lang);
        return path.empty() ? nullptr : wxMsgCatalog::CreateFromFile(path, domain);
    }

    wxArrayString GetAvailableTranslations(const wxString& domain) const override
    {
        wxArrayString found;
        for (const std::string_view lang : CatalogLanguages) {
            const wxString name = wxString::FromAscii(lang.data(), lang.size());
            if (!Find(domain, name).empty())
                found.push_back(name);
        }
        return found;
    }

private:
    wxString Find(const wxString& domain, const wxString& lang) const
    {
        for (const wxString& folder : Folders) {
            const wxFileName file(folder + wxFILE_SEP_PATH + lang + wxFILE_SEP_PATH + "LC_MESSAGES", domain, "mo");
            if (file.FileExists())
                return file.GetFullPath();
        }
        return {};
    }

    std::vector<wxString> Folders;
};

// The words of the core's file filters that name a kind of file.
const char* const FilterWords[] = {wxTRANSLATE("Titulky"), wxTRANSLATE("Všechny soubory")};

std::vector<wxString> LocaleFolders()
{
    const wxString programFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    std::vector<wxString> folders = {programFolder + wxFILE_SEP_PATH + "locale"};
#ifndef __WXMSW__
    folders.push_back(wxFileName(programFolder + "/../share/locale", "").GetPath());
#endif
    return folders;
}

#ifdef __WXMSW__
std::string WindowsUiLanguage()
{
    switch (PRIMARYLANGID(GetUserDefaultUILanguage())) {
    case LANG_CZECH:
        return "cs";
    case LANG_POLISH:
        return "pl";
    case LANG_ENGLISH:
        return "en";
    default:
        return "";
    }
}
#else
const char* SetVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}
#endif

}  // namespace

std::string CatalogLanguageOf(std::string_view name)
{
    const std::string_view language = name.substr(0, std::min(name.find_first_of("_.@"), name.size()));
    for (const std::string_view known : CatalogLanguages)
        if (language == known)
            return std::string(known);
    return "";
}

std::string RunLanguage()
{
    if (const char* chosen = std::getenv("SUBTRAK_LANG"))
        return CatalogLanguageOf(chosen);
#ifdef __WXMSW__
    return WindowsUiLanguage();
#else
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = SetVariable(variable))
            return CatalogLanguageOf(value);
    return "";
#endif
}

#ifndef __WXMSW__
// The process takes the user's locale, so that GTK's own texts (the file
// chooser's) are in the language too; SUBTRAK_LANG's language is asked of
// the C library where the user's locale speaks another. Numbers stay the C
// locale's whatever the language: the files written, the grid and every
// text that shows a rate write them the same way.
void UseLocaleOf(const std::string& language)
{
    std::setlocale(LC_ALL, "");
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (CatalogLanguageOf(messages ? messages : "") != language) {
        const std::string country = language == "cs" ? "CZ" : language == "pl" ? "PL" : "US";
        std::setlocale(LC_MESSAGES, (language + "_" + country + ".UTF-8").c_str());
    }
    std::setlocale(LC_NUMERIC, "C");
}
#endif

bool UseLanguage(const std::string& language)
{
    if (language.empty()) {
        wxTranslations::Set(nullptr);
        return false;
    }
#ifndef __WXMSW__
    UseLocaleOf(language);
#endif
    auto translations = std::make_unique<wxTranslations>();
    translations->SetLoader(new TCatalogFolders(LocaleFolders()));
    translations->SetLanguage(wxString::FromAscii(language.c_str()));
#ifdef __WXMSW__
    // wx's own texts of its standard dialogs. wxGTK's standard dialogs and
    // buttons (message boxes, file choosers, OK, Yes, No) are GTK's, which
    // GTK's catalogs translate: there wx's catalog would only cost the
    // start-up the 10 to 25 ms of reading its 2000 texts.
    translations->AddStdCatalog();
#endif
    const bool found = translations->AddCatalog(Domain) && translations->IsLoaded(Domain);
    wxTranslations::Set(translations.release());
    return found;
}

wxString WindowFilter(std::string_view filter)
{
    wxArrayString parts = wxSplit(wxString::FromUTF8(filter.data(), filter.size()), '|', '\0');
    for (std::size_t i = 0; i < parts.size(); i += 2)
        for (const char* word : FilterWords) {
            const wxString shown = wxString::FromUTF8(word);
            if (parts[i].StartsWith(shown + " ("))
                parts[i] = wxGetTranslation(shown) + parts[i].Mid(shown.length());
        }
    return wxJoin(parts, '|', '\0');
}

bool LanguageChosen()
{
    const wxTranslations* translations = wxTranslations::Get();
    return translations && translations->IsLoaded(Domain);
}

}  // namespace subtrak
