#include "gui/FileDialogs.h"

#include <algorithm>
#include <utility>

#include <wx/arrstr.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/filename.h>
#include <wx/timer.h>
#include <wx/translation.h>

#include "commands/ImportCommand.h"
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

// The list of types: "MicroDVD (*.mDVD)|*.mDVD|SubRip (*.srt)|*.srt".
wxString TypeFilter(std::span<const TOutputType> types)
{
    wxString filter;
    for (const TOutputType type : types) {
        if (!filter.empty())
            filter += '|';
        const wxString extension = OutputExtension(type);
        filter << OutputTypeName(type) << " (*" << extension << ")|*" << extension;
    }
    return filter;
}

// The type chosen in the list while the dialog shows: wxGTK reads it from
// the chooser itself, wxMSW keeps it apart as the user changes it.
int ListedIndex(const wxFileDialog& dialog)
{
#ifdef __WXMSW__
    return dialog.GetCurrentlySelectedFilterIndex();
#else
    return dialog.GetFilterIndex();
#endif
}

// The choices under Save as's list of types. Each is enabled while its type
// is the one the name and the list make the file (SaveAsName), so that a
// choice is never taken for one it does not apply to.
class TSaveAsChoices final : public wxFileDialogCustomizeHook {
public:
    TSaveAsChoices(wxFileDialog& dialog, std::span<const TOutputType> types, const TWriteOptions& options)
        : Options(options), Dialog(dialog), Types(types)
    {
        // wxGTK 3.2 tells the hook of no change of the list, only of the
        // selection: the dialog is looked at while it shows.
        Watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Follow(); });
    }

    void AddCustomControls(wxFileDialogCustomize& customizer) override
    {
        const auto add = [&](TOutputType type, const wxString& label, bool value) -> wxFileDialogCheckBox* {
            if (std::find(Types.begin(), Types.end(), type) == Types.end())
                return nullptr;
            wxFileDialogCheckBox* box = customizer.AddCheckBox(label);
            box->SetValue(value);
            return box;
        };
        Utf8 = add(TOutputType::MicroDvd, _("Texts in UTF-8"), Options.Utf8);
        FillEnds = add(TOutputType::MicroDvd, _("An end for every subtitle"), Options.FillEnds);
        Bom = add(TOutputType::SubRip, _("Byte-order mark"), Options.ByteOrderMark);
        Listed = ListedIndex(Dialog);
        Follow();
        Watch.Start(150);
    }

    void UpdateCustomControls() override { Follow(); }

    void TransferDataFromCustomControls() override
    {
        Stop();
        if (Utf8)
            Options.Utf8 = Utf8->GetValue();
        if (FillEnds)
            Options.FillEnds = FillEnds->GetValue();
        if (Bom)
            Options.ByteOrderMark = Bom->GetValue();
    }

    // The controls go with the dialog's showing.
    void Stop() { Watch.Stop(); }

    TWriteOptions Options;

private:
    void Follow()
    {
        const int index = ListedIndex(Dialog);
        if (index < 0 || static_cast<std::size_t>(index) >= Types.size())
            return;
        const TOutputType listed = Types[static_cast<std::size_t>(index)];
        std::string name = FileNameBytes(Dialog.GetFilename());
#ifndef __WXMSW__
        // A name that ends in the extension of the type listed before takes
        // the new one's, as Windows' own dialog does it.
        if (index != Listed && Listed >= 0 && static_cast<std::size_t>(Listed) < Types.size() &&
            OutputTypeOfName(name) == Types[static_cast<std::size_t>(Listed)]) {
            name = std::string(WithoutExtension(name)) + OutputExtension(listed);
            Dialog.SetFilename(FileNameText(name));
        }
#endif
        Listed = index;
        const TOutputType written = SaveAsName(name, listed, Types).Type;
        for (const auto& [box, type] : {std::pair{Utf8, TOutputType::MicroDvd}, std::pair{FillEnds, TOutputType::MicroDvd},
                                        std::pair{Bom, TOutputType::SubRip}})
            if (box)
                box->Enable(written == type);
    }

    wxFileDialog& Dialog;
    std::span<const TOutputType> Types;
    wxTimer Watch;
    int Listed = -1;
    wxFileDialogCheckBox* Utf8 = nullptr;
    wxFileDialogCheckBox* FillEnds = nullptr;
    wxFileDialogCheckBox* Bom = nullptr;
};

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

std::string RunSaveAsFileDialog(wxWindow* parent, const std::string& proposed, std::span<const TOutputType> types,
                                TWriteOptions& options)
{
    wxFileDialog dialog(parent, _("Save as"), FileNameText(std::string(FolderName(proposed))),
                        FileNameText(std::string(NamePart(proposed))), DialogPatterns(TypeFilter(types)), wxFD_SAVE);
    const auto listed = std::find(types.begin(), types.end(), options.Type);
    dialog.SetFilterIndex(listed == types.end() ? 0 : static_cast<int>(listed - types.begin()));
    TSaveAsChoices choices(dialog, types, options);
    dialog.SetCustomizeHook(choices);
    const int answer = dialog.ShowModal();
    choices.Stop();
    if (answer != wxID_OK)
        return {};
    const int index = dialog.GetFilterIndex();
    options = choices.Options;
    if (index >= 0 && static_cast<std::size_t>(index) < types.size())
        options.Type = types[static_cast<std::size_t>(index)];
    return FileNameBytes(ChosenPath(dialog));
}

}  // namespace subtrak
