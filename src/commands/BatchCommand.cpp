#include "commands/BatchCommand.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "commands/CommandServices.h"
#include "commands/Film.h"
#include "importers/Formats.h"
#include "convert/TimeCode.h"
#include "export/MicroDvdWriter.h"
#include "model/FileAccess.h"
#include "model/FormatFixed.h"
#include "model/Paths.h"
#include "model/Strings.h"
#include "model/SubTable.h"
#include "recognize/Recognizer.h"

namespace subtrak {

namespace {

// What a run changes of the program's shared state, kept to be put back:
// the window that started the run must find its table, rate, file name and
// services as it left them. The table is moved aside, not copied: every
// import of the run resets the table it works on.
class TSavedState {
public:
    TSavedState()
        : Lines(std::make_unique<TSubLines>(std::move(SubLines))),
          Count(SubLineCount),
          Rate(Fps),
          Note(FpsNote),
          File(SubFileName),
          Commands(&CommandServices()),
          Messages(&MessageServices())
    {
    }
    ~TSavedState()
    {
        SubLines = std::move(*Lines);
        SubLineCount = Count;
        Fps = Rate;
        FpsNote = Note;
        SubFileName = File;
        SetCommandServices(Commands);
        SetMessageServices(Messages);
    }
    TSavedState(const TSavedState&) = delete;
    TSavedState& operator=(const TSavedState&) = delete;

private:
    std::unique_ptr<TSubLines> Lines;
    int Count;
    double Rate;
    std::string Note;
    std::string File;
    TCommandServices* Commands;
    TMessageServices* Messages;
};

// The import command's windows during a run: nobody is asked, the rate comes
// from the policy, and the film looked for is noted for the report. The
// messages never reach these services: each file's are held.
class TBatchServices final : public TCommandServices {
public:
    // `temporaries`: where the saves of the run tell of their temporary
    // files, as the services that started the run would have them told.
    TBatchServices(const TRatePolicy& policy, TTemporaryFileWatch* temporaries)
        : Policy(policy), Temporaries(temporaries)
    {
    }
    TTemporaryFileWatch* TemporaryFiles() override { return Temporaries; }

    // Before each file: the rate and the film start from the policy again.
    void StartFile()
    {
        Rate = Policy.Rate;
        RateText = Rate ? FormatFixed(*Rate, 3) : std::string();
        FilmNote.clear();
    }
    const std::string& UsedRate() const { return RateText; }
    const std::string& Film() const { return FilmNote; }

    void SetStatusText(const std::string&) override {}
    bool ShowBox(const std::string&, const std::string&, TBoxKind kind) override { return kind == TBoxKind::Question; }
    bool RunOpenDialog(const std::string&) override { return false; }
    std::string FileName() override { return File; }
    void SetFileName(const std::string& fileName) override { File = fileName; }
    bool ShowFpsDialog() override
    {
        if (!Rate)
            return false;
        Fps = *Rate;
        return true;
    }
    bool WantsFilmRate() const override { return Policy.FromFilm; }
    // As in the frame-rate dialog, the rate used is the one offered: 23.976
    // for a film at 24000/1001.
    void OfferFilmRate(const std::string&, const TFilmReading& film) override
    {
        FilmNote = FilmLine(film);
        if (!film.Rate)
            return;
        const TOfferedRate offered = OfferedRate(*film.Rate);
        Rate = offered.Value();
        RateText = offered.Text() + " film";
        if (film.Rate->Variable)
            RateText += " (variable)";
    }
    void EnableSave(bool) override {}
    bool HasGrid() const override { return false; }
    void GridSetRowCount(int) override {}
    void GridSetCell(int, int, const std::string&) override {}
    void GridFitColumns() override {}

private:
    const TRatePolicy& Policy;
    TTemporaryFileWatch* Temporaries;
    std::optional<double> Rate;
    std::string RateText;
    std::string FilmNote;
    std::string File;
};

std::size_t NameStart(std::string_view path)
{
    return FolderPart(path).size();
}

// `name` in `folder`; "/" serves as separator on every system.
std::string JoinPath(const std::string& folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string path = folder;
    if (!IsPathSeparator(path.back()))
        path += PathSeparator;
    path += name;
    return path;
}

// The folder all the files lie in, with its final separator; "" when they
// have none in common (or are given without folders).
std::size_t CommonFolderLength(const std::vector<std::string>& files)
{
    if (files.empty())
        return 0;
    std::string_view common = std::string_view(files.front()).substr(0, NameStart(files.front()));
    for (const std::string& file : files) {
        const std::string_view folder = std::string_view(file).substr(0, NameStart(file));
        std::size_t same = 0;
        // "\" and "/" are one separator where the system takes both.
        while (same < common.size() && same < folder.size() &&
               (common[same] == folder[same] || (IsPathSeparator(common[same]) && IsPathSeparator(folder[same]))))
            ++same;
        common = common.substr(0, NameStart(common.substr(0, same)));
    }
    return common.size();
}

std::string FirstLine(std::string_view text)
{
    const std::size_t end = text.find_first_of("\r\n");
    return std::string(TrimBlanks(text.substr(0, end == std::string_view::npos ? text.size() : end)));
}

// The first line of the last error box held: the one that ended the import.
std::string LastError(const std::vector<THeldMessage>& messages)
{
    for (auto held = messages.rbegin(); held != messages.rend(); ++held)
        if (held->IsBox && held->Kind == TBoxKind::Error)
            return FirstLine(held->Text);
    return {};
}

// The I/O error box's line, when a file could not be read; "" else.
std::string HeldIoError(const std::vector<THeldMessage>& messages)
{
    for (const THeldMessage& held : messages)
        if (held.IsBox && held.Caption == "I/O Error")
            return FirstLine(held.Text);
    return {};
}

// The importer frame tells of the cap in a box of its own.
bool HeldCapBox(const std::vector<THeldMessage>& messages)
{
    return std::any_of(messages.begin(), messages.end(), [](const THeldMessage& held) {
        return held.IsBox && held.Kind == TBoxKind::Information && Holds(held.Text, "only the first 2500");
    });
}

// The format of a file that would be written at all, recognised as one that
// is imported; nullptr for any other. Its messages (an unreadable file's)
// are not kept: the file's own import shows them again.
const TFormatInfo* ImportedFormat(const std::string& fileName)
{
    const THeldMessages quiet;
    const TFormatInfo* format = FindFormat(RecognizeFormat(fileName));
    return format && format->Import ? format : nullptr;
}

// The subtitle patterns of the open-file dialog: its first choice's
// patterns, "*.AQT;*.ASS;*.JS*;...", in upper case.
std::vector<std::string> ReadSubtitlePatterns()
{
    const std::string_view filter = SubtitleFilter();
    const std::size_t start = filter.find('|');
    if (start == std::string_view::npos)
        return {};
    const std::size_t end = filter.find('|', start + 1);
    std::string_view patterns = filter.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
    std::vector<std::string> result;
    while (!patterns.empty()) {
        const std::size_t semicolon = patterns.find(';');
        const std::string_view pattern = TrimBlanks(patterns.substr(0, semicolon));
        if (!pattern.empty())
            result.push_back(UpperCase(pattern));
        patterns = semicolon == std::string_view::npos ? std::string_view() : patterns.substr(semicolon + 1);
    }
    return result;
}

// A wildcard match: "*" any run of characters, "?" any one; `name` in upper
// case. Backtracks to the last "*" only, so it takes linear time per star.
bool Matches(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

void CollectSubtitleFiles(const std::string& folder, bool subfolders, std::vector<std::string>& into)
{
    std::vector<std::string> names = ListRegularFiles(folder);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (IsSubtitleName(name))
            into.push_back(JoinPath(folder, name));
    if (!subfolders)
        return;
    std::vector<std::string> folders = ListSubfolders(folder);
    std::sort(folders.begin(), folders.end());
    for (const std::string& name : folders)
        CollectSubtitleFiles(JoinPath(folder, name), true, into);
}

// Converts one file as the run's policies say; fills in `row`.
void ConvertFile(TBatchRow& row, TBatchServices& services, const TOutputPolicy& output, bool clashes,
                 TEncodingNamer namer)
{
    if (!output.ReplaceExisting && KindOfFile(row.Output) != TFileKind::Missing) {
        if (const TFormatInfo* format = ImportedFormat(row.File)) {
            row.Format = format->Name;
            row.Result = TBatchResult::SkippedExists;
            return;
        }
    }

    services.StartFile();
    THeldMessages held(THeldMessages::TAnswer::Yes);
    const TImportResult result = RunImportCommandOn(row.File);
    row.Outcome = result.Outcome;
    const TFormatInfo* format = FindFormat(result.Format);
    if (format)
        row.Format = format->Name;
    row.FilmNote = services.Film();

    switch (result.Outcome) {
    case TImportOutcome::Unreadable:
        row.Result = TBatchResult::Failed;
        row.Message = ReadFailure(row.File);
        break;
    case TImportOutcome::Unrecognized:
        row.Message = HeldIoError(held.Messages());
        if (!row.Message.empty()) {
            row.Result = TBatchResult::Failed;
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
        row.Message = LastError(held.Messages());
        if (row.Message.empty())
            row.Message = "import failed";
        break;
    case TImportOutcome::Imported: {
        if (format->AsksFrameRate)
            row.Rate = services.UsedRate();
        row.Subtitles = SubLineCount;
        if (namer)
            row.Encoding = namer(SubLines, SubLineCount);
        const bool cut = HeldCapBox(held.Messages());
        if (clashes) {
            row.Result = TBatchResult::SameName;
        } else if (SaveTableTo(row.Output)) {
            row.Result = cut ? TBatchResult::SavedCut : TBatchResult::Saved;
        } else {
            row.Result = TBatchResult::Failed;
            row.Message = LastError(held.Messages());
        }
        break;
    }
    case TImportOutcome::Cancelled:
    case TImportOutcome::Declined:
        // Nobody is asked, so neither can happen; a row says so if it does.
        row.Result = TBatchResult::Failed;
        row.Message = "import did not run";
        break;
    }
    held.Release();
    row.Messages = held.Messages();
}

const char* const ReportHeader[] = {"File", "Format", "Rate", "Subtitles", "Encoding", "Result"};

std::vector<std::string> ReportFields(const TBatchRow& row)
{
    return {row.Shown, row.Format, row.Rate, row.Subtitles ? std::to_string(*row.Subtitles) : std::string(),
            row.Encoding, ResultText(row)};
}

std::string CsvField(const std::string& field)
{
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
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
    std::replace_if(field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return field;
}

}  // namespace

std::string ResultText(const TBatchRow& row)
{
    switch (row.Result) {
    case TBatchResult::Saved:
        return "Saved";
    case TBatchResult::SkippedExists:
        return "Skipped: exists";
    case TBatchResult::NotRecognized:
        return "Not recognized";
    case TBatchResult::MicroDvdAlready:
        return "MicroDVD already";
    case TBatchResult::Failed:
        return "Failed: " + row.Message;
    case TBatchResult::SavedCut:
        return "Saved, cut at 2500";
    case TBatchResult::SameName:
        return "Not written: same name as " + row.Message;
    case TBatchResult::Cancelled:
        return "Cancelled";
    }
    return {};
}

std::string ReportCsv(const std::vector<TBatchRow>& rows)
{
    const auto record = [](const std::vector<std::string>& fields) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                line += ',';
            line += CsvField(fields[i]);
        }
        return line + "\r\n";
    };
    std::string csv = record(std::vector<std::string>(std::begin(ReportHeader), std::end(ReportHeader)));
    for (const TBatchRow& row : rows)
        csv += record(ReportFields(row));
    return csv;
}

std::string ReportTabSeparated(const std::vector<TBatchRow>& rows)
{
    const auto line = [](const std::vector<std::string>& fields) {
        std::string text;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                text += '\t';
            text += TabField(fields[i]);
        }
        return text + "\n";
    };
    std::string text = line(std::vector<std::string>(std::begin(ReportHeader), std::end(ReportHeader)));
    for (const TBatchRow& row : rows)
        text += line(ReportFields(row));
    return text;
}

std::string ReportSummary(const std::vector<TBatchRow>& rows)
{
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
    return summary.empty() ? "nothing converted" : summary;
}

std::vector<TBatchRow> RunBatchCommand(const std::vector<std::string>& files, const TRatePolicy& rate,
                                       const TOutputPolicy& output, TBatchReport& report, TEncodingNamer namer)
{
    std::vector<std::string> list;
    std::set<std::string> given;
    for (const std::string& file : files)
        if (given.insert(file).second)
            list.push_back(file);

    const std::size_t common = CommonFolderLength(list);
    std::vector<TBatchRow> rows(list.size());
    std::map<std::string, std::vector<std::size_t>> byOutput;
    for (std::size_t i = 0; i < list.size(); ++i) {
        TBatchRow& row = rows[i];
        row.File = list[i];
        row.Shown = list[i].substr(common);
        row.Output = output.Folder.empty() ? MicroDvdName(row.File)
                                           : JoinPath(output.Folder, std::string(NamePart(MicroDvdName(row.File))));
        byOutput[row.Output].push_back(i);
    }

    const TSavedState saved;
    TFolderListings listings;
    TBatchServices services(rate, CommandServices().TemporaryFiles());
    SetCommandServices(&services);

    // Two files that share an output name are both left unwritten, but only
    // files that would be written share it: a MicroDVD file or a file not
    // recognised stands in nobody's way.
    std::vector<std::string> clashesWith(list.size());
    for (const auto& [name, indexes] : byOutput) {
        if (indexes.size() < 2)
            continue;
        std::vector<std::size_t> written;
        for (const std::size_t i : indexes)
            if (ImportedFormat(list[i]))
                written.push_back(i);
        if (written.size() < 2)
            continue;
        for (const std::size_t i : written)
            clashesWith[i] = rows[i == written[0] ? written[1] : written[0]].Shown;
    }

    bool cancelled = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        TBatchRow& row = rows[i];
        cancelled = cancelled || report.CancelRequested();
        if (!cancelled) {
            report.FileStarted(i, list.size(), row.File);
            ConvertFile(row, services, output, !clashesWith[i].empty(), namer);
            if (row.Result == TBatchResult::SameName)
                row.Message = clashesWith[i];
        }
        report.FileDone(i, row);
    }
    return rows;
}

bool IsSubtitleName(std::string_view name)
{
    static const std::vector<std::string> Patterns = ReadSubtitlePatterns();
    const std::string upper = UpperCase(name);
    return std::any_of(Patterns.begin(), Patterns.end(),
                       [&](const std::string& pattern) { return Matches(pattern, upper); });
}

std::vector<std::string> SubtitleFilesIn(const std::string& folder, bool subfolders)
{
    std::vector<std::string> files;
    CollectSubtitleFiles(folder, subfolders, files);
    return files;
}

}  // namespace subtrak
