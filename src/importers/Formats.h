// What a subtitle format is, one row each: its code, the name the messages
// show, whether the import asks for the film's frame rate, its importer, the
// file patterns it adds to the Open dialog and its line in the About box.
// Every list of formats (the dialog's filter, the About text) is built from
// these rows. The line tests that the recognizer shares with an importer are
// declared here too, next to that importer; each is defined in its format's
// file. Which test decides over which stays with the recognizer, whose
// order is part of its result.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace subtrak {

class TTextReader;
struct TImportTarget;

// Format codes: a code is the place of its row in the table. Every negative
// code means "not recognised".
using TSubFormat = int;
inline constexpr TSubFormat sfUnrecognized = -1;
inline constexpr TSubFormat sfMicroDvd = 0;
inline constexpr TSubFormat sfAqTitle = 1;
inline constexpr TSubFormat sfSubRip = 2;
inline constexpr TSubFormat sfSubViewer = 3;
inline constexpr TSubFormat sfSsa = 4;
inline constexpr TSubFormat sfSami = 5;
inline constexpr TSubFormat sfTmPlayer = 6;
inline constexpr TSubFormat sfQtText = 7;
inline constexpr TSubFormat sfRealText = 8;
inline constexpr TSubFormat sfJacoSub = 9;
inline constexpr TSubFormat sfAdvancedSsa = 10;
inline constexpr TSubFormat sfWebVtt = 11;
inline constexpr TSubFormat sfMpl2 = 12;
inline constexpr TSubFormat sfTtml = 13;
inline constexpr TSubFormat sfLrc = 14;

// An importer reads what an open reader holds (a file, or bytes in memory)
// by its format's rules into the target's table, which the caller has reset.
// It sets the table's Count, closes the reader and returns true, or reports
// its failure through the target's services itself and returns false. All
// but ImportAqTitle convert times at the target's rate. ImportFile
// (importers/ImporterFrame.h) runs one on a file by its name.
using TImporter = bool (*)(TTextReader& reader, TImportTarget& target);

bool ImportAqTitle(TTextReader& reader, TImportTarget& target);
bool ImportSubRip(TTextReader& reader, TImportTarget& target);
bool ImportSubViewer(TTextReader& reader, TImportTarget& target);
bool ImportSsa(TTextReader& reader, TImportTarget& target);
bool ImportSami(TTextReader& reader, TImportTarget& target);
bool ImportTmPlayer(TTextReader& reader, TImportTarget& target);
bool ImportQtText(TTextReader& reader, TImportTarget& target);
bool ImportRealText(TTextReader& reader, TImportTarget& target);
bool ImportJacoSub(TTextReader& reader, TImportTarget& target);
bool ImportAdvancedSsa(TTextReader& reader, TImportTarget& target);
bool ImportWebVtt(TTextReader& reader, TImportTarget& target);
bool ImportMpl2(TTextReader& reader, TImportTarget& target);
bool ImportTtml(TTextReader& reader, TImportTarget& target);
bool ImportLrc(TTextReader& reader, TImportTarget& target);

// MicroDVD is converted without an import. Read into the table, for an
// output in another format, its frames are kept as they stand; the rate
// the file was made for comes from its first line "{1}{1}23.976", which
// MicroDvdFileRate reads (nothing when the first subtitle line is another).
bool ImportMicroDvd(TTextReader& reader, TImportTarget& target);
std::optional<double> MicroDvdFileRate(TTextReader& reader);

// A Sub Station Alpha dialogue line: "Dialogue:" and, after it, "Marked=".
bool IsSsaDialogueLine(std::string_view line);
// A JACOsub subtitle line: a colon, then a brace group far enough on to
// leave room for two times.
bool IsJacoSubLine(std::string_view line);
// An MPL2 line: "[", an optional "-", digits, "]", then "[", optionally an
// optional "-" and digits, "]", at the line's very start.
bool IsMpl2Line(std::string_view line);
// An LRC line with a text: after blanks and tabs, one or more stamps
// ("[mm:ss.xx]", "[-0:35]"; no hours), and after them something other than
// blanks and tabs.
bool IsLrcLineWithText(std::string_view line);
// A TTML namespace declared: "xmlns", or "xmlns:" and a prefix, "=" with
// blanks or tabs around it, and TTML's or DFXP's namespace name between
// two equal quotes.
bool DeclaresTtmlNamespace(std::string_view line);

struct TFormatInfo {
    TSubFormat Code;
    const char* Name;    // as the messages show it: "SubRip", "mDVD"...
    bool AsksFrameRate;  // every format with times; AQTitle gives frames
    TImporter Import;    // nullptr for MicroDVD, which needs no import
    // The patterns it adds to the Open dialog's subtitle filter, ";" between
    // them. A final "*" widens a pattern without showing in the filter's
    // label: "*.JS*" takes ".JSS" files too and is named "*.JS".
    const char* Patterns;
    // Its line in the About box's list of input formats, and the line's place
    // there (1 first); nullptr and 0 for a format not listed.
    const char* AboutLine;
    int AboutPlace;
};

// The row of a recognised format, nullptr for any other code.
const TFormatInfo* FindFormat(TSubFormat code);
// Every row, in the order of the codes.
std::span<const TFormatInfo> AllFormats();

// Every file pattern of the table ("*.AQT", "*.JS*"...), each once, in
// alphabetical order: the files the Open dialog and a folder's walk take.
std::vector<std::string_view> SubtitlePatterns();

// The Open dialog's filter of subtitle files: the patterns of every format,
// each once, in alphabetical order, then every file.
const std::string& SubtitleFilter();
// The About box's list of input formats: its lines in their places, each
// after a tab, a CR between them and none after the last.
std::string AboutFormatLines();

}  // namespace subtrak
