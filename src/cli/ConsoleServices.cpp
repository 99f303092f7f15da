#include "cli/ConsoleServices.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "commands/Film.h"
#include "model/SubTable.h"

namespace subtrak {

namespace {

void WriteLine(std::string line)
{
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

TConsoleServices::TConsoleServices(std::optional<double> rate, TRateSource source) : Rate(rate), Source(source)
{
    SetCommandServices(this);
}

TConsoleServices::~TConsoleServices()
{
    SetCommandServices(nullptr);
}

std::string VariableRateWarning(const std::string& film, const std::string& offeredRate)
{
    return "warning: " + film + ": the frame rate varies; converted at " + offeredRate + " fps";
}

void TConsoleServices::FlushStatus()
{
    if (StatusPrinted)
        return;
    StatusPrinted = true;
    if (!Status.empty() && !OnlyErrors)
        WriteLine("status: " + Status);
}

void TConsoleServices::PrintError(const std::string& line)
{
    WriteLine(line);
}

void TConsoleServices::SetStatusText(const std::string& text)
{
    Status = text;
    StatusPrinted = false;
}

bool TConsoleServices::ShowBox(const std::string& text, const std::string& caption, TBoxKind kind)
{
    FlushStatus();
    // The confirmation is answered without asking. The box naming a
    // recognised format says nothing a converter's user needs: the status
    // line that follows it, or the written file, tells the outcome.
    if (kind == TBoxKind::Question)
        return true;
    if (kind == TBoxKind::Information && caption == "Recognition")
        return true;
    if (OnlyErrors && kind != TBoxKind::Error)
        return true;
    std::string line = caption + ": " + text;
    std::replace(line.begin(), line.end(), '\r', '\n');
    WriteLine(std::move(line));
    return true;
}

bool TConsoleServices::RunOpenDialog(const std::string&)
{
    return false;
}

// As in the window program, the rate used is what the dialog's text says:
// the offered rate, 23.976 for a film at 24000/1001.
void TConsoleServices::OfferFilmRate(const std::string& subtitleFile, const TFilmReading& film)
{
    Film = film;
    Rate.reset();
    if (!film.Rate)
        return;
    const TOfferedRate offered = OfferedRate(*film.Rate);
    Rate = offered.Value();
    if (film.Rate->Variable)
        WriteLine(VariableRateWarning(subtitleFile + ": " + film.FilmName, offered.Text()));
}

bool TConsoleServices::ShowFpsDialog()
{
    if (!Rate)
        return false;
    Fps = *Rate;
    return true;
}

}  // namespace subtrak
