#include "commands/BatchCommand.h"

#include <map>
#include <string_view>
#include <utility>

#include "commands/Film.h"
#include "export/MicroDvdWriter.h"
#include "importers/Formats.h"
#include "model/FileAccess.h"
#include "model/Paths.h"
#include "model/Strings.h"
#include "model/SubTable.h"
#include "recognize/Recognizer.h"

namespace subtrak {

const TFormatInfo* ImportedFormat(const std::string& fileName, const TOutputPolicy& output)
{
    const TFormatInfo* format = FindFormat(RecognizeFormat(fileName));
    return format && (format->Import || output.Write.Type != TOutputType::MicroDvd) ? format : nullptr;
}

namespace {

// The name a file is written to: its own with the type's extension, next to
// it or in the policy's folder.
std::string OutputFor(const std::string& file, const TOutputPolicy& output)
{
    const std::string name = std::string(WithoutExtension(file)) + OutputExtension(output.Write.Type);
    return output.Folder.empty() ? name : JoinPath(output.Folder, std::string(NamePart(name)));
}

// Names of files, each known by the first name given for its file: two
// names are one file when their own names match (without regard to case on
// Windows, as its file systems compare them) and their folders are one
// folder to the system (SameFile), whether the file exists yet or not.
class TNamesByFile {
public:
    // The key of the first name of `name`'s file: `key` itself when the
    // file is new (then .second is true).
    std::pair<std::size_t, bool> Add(const std::string& name, std::size_t key)
    {
        std::vector<std::pair<std::string, std::size_t>>& same = ByName[Compared(NamePart(name))];
        const std::string folder = FolderOf(name);
        for (const auto& [known, knownKey] : same)
            if (known == folder || SameFile(known, folder))
                return {knownKey, false};
        same.emplace_back(folder, key);
        return {key, true};
    }

private:
    static std::string FolderOf(const std::string& name)
    {
        const std::string_view folder = FolderPart(name);
        return folder.empty() ? std::string(".") : std::string(folder);
    }
    static std::string Compared(std::string_view name)
    {
#ifdef _WIN32
        return LowerCase(name);
#else
        return std::string(name);
#endif
    }

    // Own name -> each folder met with it, and its key.
    std::map<std::string, std::vector<std::pair<std::string, std::size_t>>> ByName;
};

// Converts one file as the run's policies say; fills in `row`.
void ConvertFile(TBatchRow& row, const TRatePolicy& rate, const TOutputPolicy& output, bool clashes,
                 TFilmReader& films, TFolderListings& listings, TEncodingNamer namer, const TRetimePolicy& retime)
{
    // A folder walk hands in the links to nothing and the folders it could
    // not list, so that they get a row with their reason.
    if (TNameProblem problem = ProblemOfName(row.File); problem.Fault != TNameFault::None) {
        row.Result = TBatchResult::Failed;
        row.Fault = problem.Fault;
        row.Message = std::move(problem.Reason);
        return;
    }
    // An output that is the file itself is no file to skip: the save
    // refuses it below, with its reason, whether Skip or Replace is asked.
    if (!output.ReplaceExisting && KindOfFile(row.Output) != TFileKind::Missing && !SameFile(row.Output, row.File)) {
        if (const TFormatInfo* format = ImportedFormat(row.File, output)) {
            row.Format = format->Name;
            row.Result = TBatchResult::SkippedExists;
            return;
        }
    }

    THeldMessages held(THeldMessages::TAnswer::Yes);
    TWindowlessServices ui(held, rate);
    TSubTable table;
    double fps = 0;
    const TMicroDvdRead microDvd =
        output.Write.Type == TOutputType::MicroDvd ? TMicroDvdRead::LeaveAlone : TMicroDvdRead::ReadIn;
    TImportResult result = RunImportCommandOn(row.File, {ui, films, &listings, microDvd}, table, fps);
    bool written = false;
    if (result.Outcome == TImportOutcome::Imported) {
        row.Subtitles = table.Count;
        if (namer)
            row.Encoding = namer(table, table.Count);
        if (const TFilmReading* film = retime.FilmOf(result))
            row.Fitting = FitToFilm(table, result.Rate, *film, retime);
        else if (retime.Always)
            row.Fitting = FitToFilm(table, result.Rate, TFilmReading{}, retime);
        if (row.Fitting.NoFilmRate) {
            result.Failure = TFailure::WriteError;
            result.Reason = "no film rate to re-time to";
        } else if (!clashes) {
            const bool guess = output.Guess && DecodesTexts(output.Write);
            const TEncoding encoding = output.Encoding ? *output.Encoding
                                       : guess            ? output.Guess(table, table.Count)
                                                          : TEncoding::Windows1250;
            written = SaveTableTo(table, row.Output, held, &result, {output.Write, fps, encoding},
                                  output.Temporaries);
        }
    }
    FillRow(row, result, written);
    if (clashes && result.Outcome == TImportOutcome::Imported)
        row.Result = TBatchResult::SameName;
    row.Messages = held.Messages();
}

}  // namespace

std::vector<TBatchRow> RunBatchCommand(const std::vector<std::string>& files, const TRatePolicy& rate,
                                       const TOutputPolicy& output, TBatchReport& report, TFilmReader& films,
                                       TEncodingNamer namer, const TRetimePolicy& retime)
{
    // A file given twice, spelled the same or not ("a.srt", "./a.srt", a
    // link), counts once.
    std::vector<std::string> list;
    TNamesByFile given;
    for (const std::string& file : files)
        if (given.Add(file, list.size()).second)
            list.push_back(file);

    const std::size_t common = CommonFolderLength(list);
    std::vector<TBatchRow> rows(list.size());
    // Outputs are one file when the system says their folders are one,
    // however they are spelled.
    TNamesByFile outputs;
    std::map<std::size_t, std::vector<std::size_t>> byOutput;
    for (std::size_t i = 0; i < list.size(); ++i) {
        TBatchRow& row = rows[i];
        row.File = list[i];
        row.Shown = list[i].substr(common);
        row.Output = OutputFor(row.File, output);
        row.Type = output.Write.Type;
        byOutput[outputs.Add(row.Output, i).first].push_back(i);
    }

    // Two files that share an output name are both left unwritten, but only
    // files that would be written share it: a MicroDVD file or a file not
    // recognised stands in nobody's way.
    std::vector<std::string> clashesWith(list.size());
    for (const auto& [name, indexes] : byOutput) {
        if (indexes.size() < 2)
            continue;
        std::vector<std::size_t> written;
        for (const std::size_t i : indexes)
            if (ImportedFormat(list[i], output))
                written.push_back(i);
        if (written.size() < 2)
            continue;
        for (const std::size_t i : written)
            clashesWith[i] = rows[i == written[0] ? written[1] : written[0]].Shown;
    }

    TFolderListings listings;
    bool cancelled = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        TBatchRow& row = rows[i];
        cancelled = cancelled || report.CancelRequested();
        if (!cancelled) {
            report.FileStarted(i, list.size(), row.File);
            ConvertFile(row, rate, output, !clashesWith[i].empty(), films, listings, namer, retime);
            if (row.Result == TBatchResult::SameName)
                row.Message = clashesWith[i];
        }
        report.FileDone(i, row);
    }
    return rows;
}

}  // namespace subtrak
