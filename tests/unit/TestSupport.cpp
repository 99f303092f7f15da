/*
 * Decides who answers when a tested command shows a box, asks a question or opens a dialog. A
 * TScriptedServices makes itself the current one when constructed and puts its predecessor back
 * when destroyed, so nested ones must end in the reverse order of their making. TestServices hands
 * out the current one, or a silent substitute when none lives. Scripted answers are taken from the
 * front of their queues and used once, while the calls are recorded for the test to check. The
 * film reader is kept apart from this and stays set until SetFilmReader is called again.
 */
#include "TestSupport.h"

#include <filesystem>
#include <stdexcept>

#include "convert/TimeCode.h"
#include "model/SubTable.h"

extern char** environ;

namespace subtrak::testing {

namespace {

TScriptedServices* Script = nullptr;

}  // namespace

// The predecessor is saved in the initialiser, before the body overwrites Script.
TScriptedServices::TScriptedServices() : Replaced(Script)
{
    Script = this;
}

TScriptedServices::~TScriptedServices()
{
    Script = Replaced;
}

TScriptedServices* CurrentScript()
{
    return Script;
}

void TScriptedServices::SetStatusText(const std::string& text)
{
    Status = text;
    StatusTexts.push_back(text);
}

bool TScriptedServices::ShowBox(const std::string& text, const std::string& caption, TBoxKind kind)
{
    Boxes.push_back({text, caption, kind});
    // Only a question uses up an answer, so messages shown in between do not shift the script.
    if (kind != TBoxKind::Question)
        return true;
    if (Answers.empty())
        return true;
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
}

bool TScriptedServices::RunOpenDialog(const std::string& filter)
{
    Filters.push_back(filter);
    if (FileChoices.empty())
        return false;
    LastFile = FileChoices.front();
    FileChoices.pop_front();
    return true;
}

std::string TScriptedServices::RunSaveAsDialog(const std::string& proposed, std::span<const TOutputType> types,
                                               TWriteOptions& options)
{
    // Recorded before options is overwritten below, so the record holds what the dialog showed and
    // not what was chosen.
    SaveDialogs.push_back({{types.begin(), types.end()}, proposed, options});
    if (SaveChoices.empty())
        return {};
    std::string chosen = SaveChoices.front();
    SaveChoices.pop_front();
    if (!SaveOptions.empty()) {
        options = SaveOptions.front();
        SaveOptions.pop_front();
    }
    return chosen;
}

bool TScriptedServices::ShowFpsDialog(double& fps)
{
    ++FpsDialogShown;
    // Without a scripted text there is no sensible rate to return, and a command that kept asking
    // would never end; the exception stops it.
    if (FpsTexts.empty())
        throw std::logic_error("the frame-rate dialog was shown more often than scripted");
    const TParsedReal parsed = ParseFrameRate(FpsTexts.front());
    FpsTexts.pop_front();
    // Text that does not parse gives -1 and still counts as OK pressed, so the caller has to deal
    // with the bad rate.
    fps = parsed.ErrorPosition == 0 ? parsed.Value : -1;
    return true;
}

void TScriptedServices::OfferFilmRate(const std::string&, const TFilmReading& film)
{
    // Must come before push_back: an empty list is what marks the first offer.
    if (FilmOffers.empty())
        FpsDialogsBeforeFirstOffer = FpsDialogShown;
    FilmOffers.push_back(film);
}

void TScriptedServices::GridSetRowCount(int rows)
{
    RowCount = rows;
    // Rows that remain keep their cells; only added ones start with four empty cells.
    Cells.resize(static_cast<std::size_t>(rows), std::vector<std::string>(4));
}

void TScriptedServices::GridSetCell(int col, int row, const std::string& text)
{
    Cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col)) = text;
}

std::string CorpusDir()
{
#ifdef SUBTRAK_CORPUS
    // With an error code, a folder that cannot be looked up gives false instead of an exception.
    std::error_code error;
    if (std::filesystem::is_directory(SUBTRAK_CORPUS, error))
        return SUBTRAK_CORPUS;
#endif
    return {};
}

}  // namespace subtrak::testing

namespace subtrak {

namespace {

TNoFilmReader NoFilms;
TFilmReader* Films = &NoFilms;

// What the commands run through while no scripted services live: nothing
// shown, every question answered No, every dialog cancelled.
class TUnseen final : public TCommandServices {
public:
    void SetStatusText(const std::string&) override {}
    bool ShowBox(const std::string&, const std::string&, TBoxKind) override { return false; }
    bool RunOpenDialog(const std::string&) override { return false; }
    std::string FileName() override { return {}; }
    void SetFileName(const std::string&) override {}
    bool ShowFpsDialog(double&) override { return false; }
    void EnableSave(bool, bool) override {}
    bool HasGrid() const override { return false; }
    void GridSetRowCount(int) override {}
    void GridSetCell(int, int, const std::string&) override {}
    void GridFitColumns() override {}
};

TUnseen Unseen;

}  // namespace

void SetFilmReader(TFilmReader* reader)
{
    Films = reader ? reader : &NoFilms;
}

TFilmReader& TestFilmReader()
{
    return *Films;
}

TCommandServices& TestServices()
{
    if (testing::TScriptedServices* script = testing::CurrentScript())
        return *script;
    return Unseen;
}

}  // namespace subtrak
