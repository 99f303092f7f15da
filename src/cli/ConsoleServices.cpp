/*
 * Turns status texts and boxes into lines on standard error, holding a status text back until a
 * box or a caller's FlushStatus prints it, once at most.
 */
#include "cli/ConsoleServices.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace subtrak {

namespace {

void WriteLine(std::string line)
{
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

std::string VariableRateWarning(const std::string& film, const std::string& offeredRate)
{
    return "warning: " + film + ": the frame rate varies; converted at " + offeredRate + " fps";
}

void TConsoleServices::FlushStatus()
{
    if (StatusPrinted)
        return;
    // Set even where OnlyErrors keeps the text back, so that the text counts as dealt with.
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
    // Comes before the kinds are sorted out, so that a box left out still brings out the status
    // set before it.
    FlushStatus();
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

}  // namespace subtrak
