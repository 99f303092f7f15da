#include "gui/FileDialogs.h"

#include <wx/arrstr.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include "gui/TextDecoding.h"
#include "model/Paths.h"

namespace subtrak {

// The file the user chose. GetPath() is the selection itself, whichever way
// it was made: a double click, a name typed in the folder shown, a full or
// relative path typed after Ctrl+L. The folder shown need not be the file's
// then, so GetDirectory() and GetFilename() together may name another file.
// GetPath() is empty only where the dialog is answered without being shown,
// as the window tests answer it with wx's wxTEST_DIALOG: the GTK file
// chooser then holds no selection, while folder and name hold the answer.
wxString ChosenPath(const wxFileDialog& dialog)
{
    const wxString path = dialog.GetPath();
    if (!path.empty())
        return path;
    return wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();
}

namespace {

// "*.srt" for "*.SRT": each ASCII letter becomes a bracket of both cases;
// "*.*", every file on Windows, becomes "*", as GTK's "*.*" needs a dot.
wxString PatternIgnoringCase(const wxString& pattern)
{
    if (pattern == "*.*")
        return "*";
    wxString result;
    for (const wxUniChar c : pattern) {
        const bool letter = c.IsAscii() && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        if (!letter) {
            result += c;
            continue;
        }
        const char ascii = static_cast<char>(c.GetValue());
        result << '[' << static_cast<char>(wxTolower(ascii)) << static_cast<char>(wxToupper(ascii)) << ']';
    }
    return result;
}

}  // namespace

wxString GtkPatterns(const wxString& filter)
{
    const wxArrayString parts = wxSplit(filter, '|', '\0');
    wxString result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += '|';
        if (i % 2 == 0) {
            result += parts[i];
            continue;
        }
        const wxArrayString patterns = wxSplit(parts[i], ';', '\0');
        for (std::size_t k = 0; k < patterns.size(); ++k)
            result << (k > 0 ? ";" : "") << PatternIgnoringCase(patterns[k]);
    }
    return result;
}

wxString DialogPatterns(const wxString& filter)
{
#ifdef __WXMSW__
    return filter;
#else
    return GtkPatterns(filter);
#endif
}

bool TImportDialog::Execute(wxWindow* parent)
{
    wxFileDialog dialog(parent, _("Open"), FileNameText(std::string(FolderName(FileName))),
                        FileNameText(std::string(NamePart(FileName))), DialogPatterns(Filter), wxFD_OPEN);
    dialog.SetFilterIndex(FilterIndex);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    FileName = FileNameBytes(ChosenPath(dialog));
    FilterIndex = dialog.GetFilterIndex();
    return true;
}

std::string RunSaveFileDialog(wxWindow* parent, const wxString& filter, const std::string& proposed)
{
    wxFileDialog dialog(parent, _("Save as"), FileNameText(std::string(FolderName(proposed))),
                        FileNameText(std::string(NamePart(proposed))), DialogPatterns(filter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return {};
    return FileNameBytes(ChosenPath(dialog));
}

}  // namespace subtrak
