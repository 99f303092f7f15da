#include "gui/CoreTexts.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>
#include <wx/translation.h>

#include "gui/Language.h"
#include "gui/TextDecoding.h"

namespace subtrak {

namespace {

// Every line the core writes, "%s" standing for each variable part; kept in
// step with the core's texts (LanguageTest sees the main ones translated).
const char* const CoreLines[] = {
    // Captions.
    wxTRANSLATE("Recognition"),
    wxTRANSLATE("Confirmation"),
    wxTRANSLATE("Successful"),
    wxTRANSLATE("Save"),
    wxTRANSLATE("Save as"),
    wxTRANSLATE("Import"),
    wxTRANSLATE("Invalid format"),
    wxTRANSLATE("I/O Error"),
    // The import and the save.
    wxTRANSLATE("Format of subtitle file has not been recognized!"),
    wxTRANSLATE("Conversion unhatched."),
    wxTRANSLATE("Conversion unhatched. (%s)"),
    wxTRANSLATE("Recognized file format of subtitles: %s"),
    wxTRANSLATE("Recognized file format of subtitles: %s. Start import?"),
    wxTRANSLATE("Import for this format is not necessary."),
    wxTRANSLATE("Conversion unconfirmed."),
    wxTRANSLATE("Import confirmed and successfully done"),
    wxTRANSLATE("Import confirmed and successfully done (%s fps)."),
    wxTRANSLATE("Saved as: %s"),
    wxTRANSLATE("Not saved: %s is the subtitle file itself; it would be replaced by its own conversion."),
    wxTRANSLATE("A file named \"%s\" already exists."),
    wxTRANSLATE("Do you want to replace it?"),
    wxTRANSLATE("Something has gone wrong!"),
    // The importers.
    wxTRANSLATE("The file holds more than 2500 subtitles; only the first 2500 were imported."),
    wxTRANSLATE("At line number %s: "),
    wxTRANSLATE("Subtitle number %s: "),
    wxTRANSLATE("Subtitle number %s breaks the SubRip layout."),
    wxTRANSLATE("Read again by its time lines: %s subtitles, %s lines left out."),
    wxTRANSLATE("Invalid frame number format: \"%s\""),
    wxTRANSLATE("Invalid time expression: \"%s\""),
    // The film beside the subtitles, and why a film gave no rate.
    wxTRANSLATE("No film found beside the subtitles"),
    wxTRANSLATE("Film: %s: %s"),
    wxTRANSLATE("Film: %s, %s frames per second"),
    wxTRANSLATE("Film: %s, %s frames per second (variable)"),
    wxTRANSLATE("not a film"),
    wxTRANSLATE("no video stream"),
    wxTRANSLATE("no frame rate"),
    wxTRANSLATE("took too long"),
    wxTRANSLATE("cannot be opened"),
    wxTRANSLATE("films cannot be read here"),
    // The subtitles held against the film's length, and a change of rate.
    wxTRANSLATE("The subtitles end %s after the film (%s against %s)."),
    wxTRANSLATE("The subtitles end %s after the film (%s against %s). Changed from %s to %s fps they would end at %s."),
    wxTRANSLATE("Re-timed from %s to %s fps."),
    // The report's Film column.
    wxTRANSLATE("fits"),
    wxTRANSLATE("fits from %s to %s"),
    wxTRANSLATE("ends %s after"),
    wxTRANSLATE("re-timed from %s to %s"),
    wxTRANSLATE("re-timed from %s to %s, ends %s after"),
    wxTRANSLATE("no film rate to re-time to"),
    // A file that cannot be read, and what a write had to change.
    wxTRANSLATE("Cannot read %s: %s"),
    wxTRANSLATE("%s subtitle that ends before the film's start was left out."),
    wxTRANSLATE("%s subtitles that end before the film's start were left out."),
    wxTRANSLATE("%s subtitle that starts before the film's start starts at 0."),
    wxTRANSLATE("%s subtitles that start before the film's start start at 0."),
    wxTRANSLATE("%s byte could not be read as %s."),
    wxTRANSLATE("%s bytes could not be read as %s."),
    // A name in a folder that is no file to convert, and the system's reason.
    wxTRANSLATE("broken link: %s"),
    wxTRANSLATE("folder cannot be read: %s"),
};

// A value that is itself one of the core's fixed texts (a film's reason)
// in the language; any other as the file's text.
wxString ValueText(std::string_view value)
{
    for (const char* msgid : CoreLines)
        if (value == msgid)
            return wxGetTranslation(wxString::FromUTF8(msgid));
    return DisplayText(value);
}

// The values of `line` where it is `msgid` with its "%s" filled in; none
// where it is not.
std::optional<std::vector<std::string_view>> Match(std::string_view line, std::string_view msgid)
{
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0;;) {
        const std::size_t mark = msgid.find("%s", at);
        pieces.push_back(msgid.substr(at, mark == std::string_view::npos ? mark : mark - at));
        if (mark == std::string_view::npos)
            break;
        at = mark + 2;
    }
    if (pieces.size() == 1) {
        if (line != msgid)
            return std::nullopt;
        return std::vector<std::string_view>{};
    }
    const std::string_view last = pieces.back();
    if (!line.starts_with(pieces.front()) || !line.ends_with(last) ||
        line.size() < pieces.front().size() + last.size())
        return std::nullopt;
    std::vector<std::string_view> values;
    std::size_t at = pieces.front().size();
    const std::size_t end = line.size() - last.size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        const std::size_t found = line.substr(0, end).find(pieces[i], at);
        if (found == std::string_view::npos)
            return std::nullopt;
        values.push_back(line.substr(at, found - at));
        at = found + pieces[i].size();
    }
    if (at > end)
        return std::nullopt;
    values.push_back(line.substr(at, end - at));
    return values;
}

wxString TranslatedLine(std::string_view line)
{
    // Of the msgids that match, the one with the most fixed text: "Saved
    // as: %s" would take any line that begins with its words.
    const char* best = nullptr;
    std::vector<std::string_view> bestValues;
    std::size_t bestFixed = 0;
    for (const char* msgid : CoreLines) {
        auto values = Match(line, msgid);
        if (!values)
            continue;
        std::size_t variable = 0;
        for (const std::string_view value : *values)
            variable += value.size();
        const std::size_t fixed = line.size() - variable;
        if (!best || fixed > bestFixed) {
            best = msgid;
            bestValues = std::move(*values);
            bestFixed = fixed;
        }
    }
    if (best) {
        const std::vector<std::string_view>* values = &bestValues;
        const wxString translated = wxGetTranslation(wxString::FromUTF8(best));
        wxString shown;
        std::size_t next = 0;
        for (std::size_t i = 0; i < translated.size(); ++i) {
            if (translated[i] == '%' && i + 1 < translated.size() && translated[i + 1] == 's' &&
                next < values->size()) {
                shown += ValueText((*values)[next++]);
                ++i;
            } else {
                shown += translated[i];
            }
        }
        return shown;
    }
    return DisplayText(line);
}

}  // namespace

wxString CoreText(std::string_view text)
{
    return LanguageChosen() ? TranslatedLine(text) : DisplayText(text);
}

wxString CoreBoxText(std::string_view text)
{
    if (!LanguageChosen())
        return BoxText(text);
    wxString shown;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cr = text.find('\r', start);
        shown += TranslatedLine(text.substr(start, cr == std::string_view::npos ? cr : cr - start));
        if (cr == std::string_view::npos)
            return shown;
        shown += '\n';
        start = cr + 1;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
}

}  // namespace subtrak
