/*
 * Turns the result of each file's import into a report row, and the rows into CSV, tab-separated
 * text and a one-line summary. FillRow settles a row's result and message; the text functions only
 * read the row, so it must be filled before they are called. Both table forms go through
 * ReportText and differ in the separator, the record end and the function that makes a field fit
 * its format. Nothing is kept between calls but constant word tables.
 */
#include "commands/BatchReport.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "model/FormatFixed.h"
#include "model/Strings.h"

namespace subtrak {

namespace {

// Stops at the first CR or LF, so "disk full\r\ntry again" gives "disk full". Text that begins
// with a line break gives an empty string, which callers must expect.
std::string FirstLine(std::string_view text)
{
    const std::size_t end = text.find_first_of("\r\n");
    return std::string(TrimBlanks(text.substr(0, end == std::string_view::npos ? text.size() : end)));
}

// A cell that begins with "=", "+", "-" or "@" (or a tab or CR) is taken
// for a formula when the report is opened in a spreadsheet: a file named
// "=HYPERLINK(...).srt" would run. A leading "'" makes it text there.
std::string SpreadsheetText(std::string cell)
{
    // The test for an empty cell has to come first, as front() needs a character. A file shown as
    // "-1.srt" becomes "'-1.srt"; rates and counts begin with a digit and stay as they are.
    if (!cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos)
        cell.insert(cell.begin(), '\'');
    return cell;
}

std::vector<std::string> ReportFields(const TBatchRow& row, const TReportWords& words)
{
    // The order must match that of the header's names in TReportWords, since the two are joined
    // only by position. A row without a subtitle count gets an empty cell, not "0".
    std::vector<std::string> fields = {row.Shown,    row.Format,
                                       row.Rate,     row.Subtitles ? std::to_string(*row.Subtitles) : std::string(),
                                       row.Encoding, words.Result(row), words.Film(row)};
    // This comes before the CSV quoting, so the apostrophe lands inside the quotes, as the first
    // character of the cell's text.
    for (std::string& field : fields)
        field = SpreadsheetText(std::move(field));
    return fields;
}

std::string CsvField(const std::string& field)
{
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    // Quotes within the field are doubled and the whole is wrapped: a"b,c becomes "a""b,c".
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string TabField(std::string field)
{
    // Each character is replaced by one blank, so a CR LF pair leaves two blanks and the field
    // keeps its length.
    std::replace_if(field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return field;
}

// The header and the rows, each record's fields made by `field` and joined
// by `separator`, `end` after each record.
template <class TField>
std::string ReportText(const std::vector<TBatchRow>& rows, const TReportWords& words, char separator, const char* end,
                       TField field)
{
    const auto record = [&](const std::vector<std::string>& fields) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // The separator goes before every field but the first, so a record never ends with
            // one.
            if (i > 0)
                line += separator;
            line += field(fields[i]);
        }
        return line + end;
    };
    // The header gets the same field treatment as the rows but not the spreadsheet apostrophe.
    // With no rows the text is the header alone.
    std::string text = record(std::vector<std::string>(words.Header.begin(), words.Header.end()));
    for (const TBatchRow& row : rows)
        text += record(ReportFields(row, words));
    return text;
}

}  // namespace

std::string RateText(const TImportResult& import)
{
    // The cases that break share the plain rate at the end, with three decimals: a typed 25 gives
    // "25.000".
    switch (import.RateFrom) {
    case TRateSource::None:
        return {};
    case TRateSource::Film:
        if (import.Film.Rate)
            return OfferedRate(*import.Film.Rate).Text() + (import.Film.Rate->Variable ? " film (variable)" : " film");
        break;
    case TRateSource::Fallback:
        // A film beside the file that gave no rate is no missing film: the
        // file took the rate for files without one, which may well be wrong.
        if (FilmUnreadable(import))
            return FormatFixed(import.Rate, 3) + " (film unreadable)";
        break;
    case TRateSource::Typed:
        break;
    }
    return FormatFixed(import.Rate, 3);
}

bool FilmUnreadable(const TImportResult& import)
{
    return import.RateFrom == TRateSource::Fallback && !import.Film.FilmName.empty() && !import.Film.Rate;
}

// Subtitles, Encoding, Fitting and Messages are left to ConvertFile. For a file whose output name
// clashes, ConvertFile passes `written` as false and then changes the Failed set here to SameName;
// RunBatchCommand puts the other file's name in Message.
void FillRow(TBatchRow& row, const TImportResult& import, bool written)
{
    row.Import = import;
    row.Outcome = import.Outcome;
    if (const TFormatInfo* format = FindFormat(import.Format))
        row.Format = format->Name;
    // Set before the switch because the NoFrameRate case takes its message from it.
    row.FilmNote = import.FilmLookedFor ? FilmLine(import.Film) : std::string();
    switch (import.Outcome) {
    case TImportOutcome::Unreadable:
        row.Result = TBatchResult::Failed;
        row.Message = import.Reason;
        break;
    case TImportOutcome::Unrecognized:
        // A file that opened but could not be read through is no unknown
        // format: its reading failed.
        if (import.Failure == TFailure::Unreadable) {
            row.Result = TBatchResult::Failed;
            row.Message = import.Reason.empty() ? IoErrorText : import.Reason;
        } else {
            row.Result = TBatchResult::NotRecognized;
        }
        break;
    case TImportOutcome::NotNecessary:
        row.Result = TBatchResult::MicroDvdAlready;
        break;
    case TImportOutcome::NoFrameRate:
        row.Result = TBatchResult::Failed;
        row.Message = row.FilmNote.empty() ? "no frame rate given" : row.FilmNote;
        break;
    case TImportOutcome::Failed:
        row.Result = TBatchResult::Failed;
        row.Message = FirstLine(import.Reason);
        if (row.Message.empty())
            row.Message = "import failed";
        break;
    case TImportOutcome::Imported:
        row.Rate = RateText(import);
        if (written) {
            row.Result = import.Cut ? TBatchResult::SavedCut : TBatchResult::Saved;
        } else {
            // The import itself succeeded, so Outcome stays Imported beside a Failed result. The
            // reason is the one left after the import, such as "no film rate to re-time to" from
            // ConvertFile.
            row.Result = TBatchResult::Failed;
            row.Message = FirstLine(import.Reason);
        }
        break;
    case TImportOutcome::Cancelled:
    case TImportOutcome::Declined:
        // Nobody is asked, so neither can happen; a row says so if it does.
        row.Result = TBatchResult::Failed;
        row.Message = "import did not run";
        break;
    }
}

std::string FailureText(const TBatchRow& row)
{
    // Rows with a fault never pass through FillRow: ConvertFile sets their Fault and Message and
    // returns before any import.
    switch (row.Fault) {
    case TNameFault::BrokenLink:
        return "broken link: " + row.Message;
    case TNameFault::UnreadableFolder:
        return "folder cannot be read: " + row.Message;
    case TNameFault::None:
        break;
    }
    return row.Message;
}

std::string ResultText(const TBatchRow& row)
{
    switch (row.Result) {
    case TBatchResult::Saved:
    case TBatchResult::SavedCut: {
        std::string saved = "Saved";
        if (row.Type != TOutputType::MicroDvd)
            saved += std::string(" as ") + OutputTypeName(row.Type);
        // The type comes before the cut, as in "Saved as SubRip, cut at 2500".
        return row.Result == TBatchResult::SavedCut ? saved + ", cut at 2500" : saved;
    }
    case TBatchResult::SkippedExists:
        return "Skipped: exists";
    case TBatchResult::NotRecognized:
        return "Not recognized";
    case TBatchResult::MicroDvdAlready:
        return "MicroDVD already";
    case TBatchResult::Failed:
        return "Failed: " + FailureText(row);
    case TBatchResult::SameName:
        return "Not written: same name as " + row.Message;
    case TBatchResult::Cancelled:
        return "Cancelled";
    }
    return {};
}

const TReportWords& EnglishReportWords()
{
    // Built at the first call and kept until the program ends, so the returned reference can serve
    // as the default argument of the report functions.
    static const TReportWords words{{"File", "Format", "Rate", "Subtitles", "Encoding", "Result", "Film"},
                                    ResultText,
                                    [](const TBatchRow& row) { return FilmFittingColumn(row.Fitting); }};
    return words;
}

std::string ReportCsv(const std::vector<TBatchRow>& rows, const TReportWords& words)
{
    return ReportText(rows, words, ',', "\r\n", CsvField);
}

std::string ReportTabSeparated(const std::vector<TBatchRow>& rows, const TReportWords& words)
{
    return ReportText(rows, words, '\t', "\n", TabField);
}

std::string ReportSummary(const std::vector<TBatchRow>& rows)
{
    // The order here is the order of the summary. A result without an entry would not be counted,
    // and rows holding only such results would read "nothing converted".
    static const std::pair<TBatchResult, const char*> Words[] = {
        {TBatchResult::Saved, "saved"},
        {TBatchResult::SavedCut, "saved cut at 2500"},
        {TBatchResult::SkippedExists, "skipped"},
        {TBatchResult::NotRecognized, "not recognized"},
        {TBatchResult::MicroDvdAlready, "MicroDVD already"},
        {TBatchResult::Failed, "failed"},
        {TBatchResult::SameName, "not written"},
        {TBatchResult::Cancelled, "cancelled"},
    };
    std::string summary;
    for (const auto& [result, word] : Words) {
        const TBatchResult wanted = result;  // clang 14 cannot capture a structured binding
        const auto count =
            std::count_if(rows.begin(), rows.end(), [wanted](const TBatchRow& row) { return row.Result == wanted; });
        if (count == 0)
            continue;
        if (!summary.empty())
            summary += ", ";
        summary += std::to_string(count) + " " + word;
    }
    if (summary.empty())
        return "nothing converted";
    // Counts rows whose import succeeded, whether or not their output was written. These files are
    // already in the counts above: "3 saved; 1 film unreadable" speaks of three files, not four.
    const auto unreadable = std::count_if(rows.begin(), rows.end(), [](const TBatchRow& row) {
        return row.Outcome == TImportOutcome::Imported && FilmUnreadable(row.Import);
    });
    if (unreadable > 0)
        summary += "; " + std::to_string(unreadable) + " film" + (unreadable > 1 ? "s" : "") + " unreadable";
    return summary;
}

}  // namespace subtrak
