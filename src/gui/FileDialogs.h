// The file dialogs of the windows: the open-file dialog of the import
// command, the save-file dialog, and a filter's patterns as the system's
// dialog is to match them.
#pragma once

#include <span>
#include <string>

#include <wx/string.h>

#include "export/SubtitleWriter.h"

class wxFileDialog;
class wxWindow;

namespace subtrak {

// The open-file dialog of the import command. A native dialog exists only
// while it runs; what it must remember between runs is kept here: the
// filter, the last file chosen and the filter choice it was chosen with.
class TImportDialog {
public:
    wxString Filter = wxString::FromUTF8("*.* (v\xC5\xA1" "echny soubory)|*.*");
    std::string FileName;  // full path of the last file chosen, as the file system spells it
    int FilterIndex = 0;

    // Runs the dialog modally over `parent`: one file, which need not exist.
    // Returns true when a file was chosen.
    bool Execute(wxWindow* parent);
};

// The save-file dialog of "Save as", run modally over `parent`: `filter` as
// for the open-file dialog, starting in the folder of `proposed` with its
// name filled in, asking before an existing file is replaced. Returns the
// full name chosen, as the file system spells it, or "" when cancelled.
std::string RunSaveFileDialog(wxWindow* parent, const wxString& filter, const std::string& proposed);

// The file chosen in a file dialog that was answered OK, as the system
// spells it (wxString of wx's file name conversion).
wxString ChosenPath(const wxFileDialog& dialog);

// Save as's save-file dialog, run modally over `parent`: the types `types`
// in its list ("SubRip (*.srt)"), `options`' type chosen, starting in the
// folder of `proposed` with its name filled in. Under the list, the choices
// of the types offered: "Texts in UTF-8" and "An end for every subtitle"
// (MicroDVD), "Byte-order mark" (SubRip), each ticked as in `options` and
// enabled while the name and the list make its type the one written.
// Choosing another type in the list changes the extension of a name that
// ends in the one before. No question about replacing a file: the command
// asks that about the name it writes. Returns the full name chosen and sets
// `options`; "" when cancelled.
std::string RunSaveAsFileDialog(wxWindow* parent, const std::string& proposed, std::span<const TOutputType> types,
                                TWriteOptions& options);

// The patterns of a "description|patterns|..." filter made to match in the
// GTK file chooser as they do on the systems the subtitle files come from:
// regardless of letter case ("*.SRT" becomes "*.[sS][rR][tT]": GTK compares
// letter case exactly), and "*.*" every file, also one without a dot in its
// name (GTK's "*.*" needs one). Descriptions are left alone.
wxString GtkPatterns(const wxString& filter);

// A dialog's filter as the system's file dialog is to match it: Windows'
// dialog matches without regard to case, knows no brackets and takes "*.*"
// for every file; elsewhere GtkPatterns.
wxString DialogPatterns(const wxString& filter);

}  // namespace subtrak
