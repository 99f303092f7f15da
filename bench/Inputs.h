// Inputs for the benchmarks, made at run time and never kept in the tree:
// for each input format a file of exactly 2500 subtitles (two text lines
// each where the format allows, some markup, Windows-1250 bytes, CR LF line
// ends), a SubRip file of 20 MB, both SubRip files once more as UTF-16
// (little-endian, with its mark; the Czech letters as Unicode), and the
// 2500-subtitle SubRip file with one block in the middle that lost its
// number line, which is read again by its time lines. The texts depend only
// on their arguments, so every run and every program measures the same
// bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "importers/ImporterFrame.h"
#include "model/MessageServices.h"
#include "model/SubTable.h"
#include "recognize/Recognizer.h"

namespace subtrak::bench {

// The table the benchmarks import into, and its rate, as a window holds
// them; the messages of their imports go nowhere.
inline TSubTable SubLines;
inline int& SubLineCount = SubLines.Count;
inline double Fps = 0;

class TUnseenMessages final : public TMessageServices {
public:
    void SetStatusText(const std::string&) override {}
    bool ShowBox(const std::string&, const std::string&, TBoxKind) override { return false; }
};

inline void ResetSubLines()
{
    SubLines.Reset();
}

// Runs `import` on the file into SubLines at Fps.
inline bool ImportFile(TImporter import, const std::string& fileName)
{
    TUnseenMessages unseen;
    TImportTarget target(SubLines, Fps, unseen);
    return ImportFile(import, fileName, target);
}

inline constexpr int InputSubtitles = 2500;
inline constexpr std::size_t LargeSubRipBytes = std::size_t{20} << 20;
// The rate every input is imported at.
inline constexpr double InputFps = 25;

struct TInputFormat {
    TSubFormat Format;
    const char* Name;       // short and lower case: "subrip", "sami"...
    const char* Extension;  // the usual one: ".srt", ".smi"...
};

// The input formats, in the order of their format codes.
const std::vector<TInputFormat>& InputFormats();

// The text of a file of `count` subtitles in `format` (an input format).
std::string MakeInput(TSubFormat format, int count);

// SubRip blocks, numbered on from 1, until the text holds at least `bytes`.
std::string MakeLargeSubRip(std::size_t bytes);

// A text of these inputs (ASCII and the Windows-1250 letters they use) as
// UTF-8, and as UTF-16 little-endian with its mark.
std::string Utf8From1250(std::string_view text);
std::string Utf16From1250(std::string_view text);

struct TInputFile {
    std::string Name;  // "subrip", ..., "large"
    TSubFormat Format;
    std::string Path;
    std::size_t Bytes;
    int Subtitles;  // what an import of it must give: 2500
    // For a UTF-16 file: the Windows-1250 file whose table it must give,
    // texts in UTF-8.
    std::string Twin;
};

// Writes every input into `folder` (which must exist) as "<name><extension>",
// "subrip-utf16.srt", "subrip-damaged.srt", "large.srt" and "large-utf16.srt". Throws std::runtime_error when
// a file cannot be written.
std::vector<TInputFile> WriteInputs(const std::string& folder);

// Recognises and imports `file` at InputFps: "" when it is recognised as its
// format and the import gives true and `Subtitles` entries, each with a
// start frame and a text; otherwise what went wrong. Leaves the table
// filled. A UTF-16 file must give its twin's table, texts in UTF-8.
std::string CheckInput(const TInputFile& file);

// A new private folder under the system's temporary folder, and its removal.
std::string MakeTempFolder();
void RemoveFolder(const std::string& folder);

}  // namespace subtrak::bench
