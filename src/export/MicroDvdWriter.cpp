#include "export/MicroDvdWriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "model/FileAccess.h"
#include "model/FormatFixed.h"
#include "model/Paths.h"
#include "model/SubTable.h"
#include "model/MessageServices.h"

namespace subtrak {

namespace {

// A frame number as FormatFixed(frame, 0) writes it. Frame numbers are
// almost always whole and small: those are written directly.
void AppendFrame(std::string& out, double frame)
{
    const double magnitude = std::fabs(frame);
    if (magnitude < 1e18 && magnitude == std::floor(magnitude)) {
        char digits[24];
        char* end = digits;
        if (frame < 0)
            *end++ = '-';
        end = std::to_chars(end, digits + sizeof digits, static_cast<std::uint64_t>(magnitude)).ptr;
        out.append(digits, end);
    } else {
        out += FormatFixed(frame, 0);
    }
}

// "{from}{to}text" of one entry, without the line end.
void AppendLine(std::string& out, const TSubLine& entry)
{
    out += '{';
    AppendFrame(out, entry.FromFrame);
    out += "}{";
    if (entry.ToFrame >= 0)
        AppendFrame(out, entry.ToFrame);
    out += '}';
    out += entry.Text;
}

// Writes the lines of the table to `out` a piece at a time: a small buffer
// used over and over costs far less than the whole text built in memory,
// whose every new page has to be supplied by the system.
bool WriteTable(const TSubTable& table, TReplacingFile& out)
{
    constexpr std::size_t PieceSize = 16 * 1024;
    std::string piece;
    piece.reserve(PieceSize + 256);
    for (int i = 1; i <= table.Count; ++i) {
        const TSubLine& entry = table[i];
        if (entry.Text.empty())
            continue;
        AppendLine(piece, entry);
        piece += "\r\n";
        if (piece.size() >= PieceSize) {
            if (!out.Write(piece))
                return false;
            piece.clear();
        }
    }
    return out.Write(piece);
}

}  // namespace

std::string MicroDvdName(const std::string& fileName)
{
    return std::string(WithoutExtension(fileName)) + ".mDVD";
}

std::string MicroDvdText(const TSubTable& table)
{
    std::string text;
    for (int i = 1; i <= table.Count; ++i) {
        const TSubLine& entry = table[i];
        if (entry.Text.empty())
            continue;
        AppendLine(text, entry);
        text += "\r\n";
    }
    return text;
}

bool WriteMicroDvd(const TSubTable& table, const std::string& fileName)
{
    TReplacingFile out;
    return out.Open(fileName) && WriteTable(table, out) && out.Commit();
}

bool SaveMicroDvd(const TSubTable& table, const std::string& fileName, TMessageServices& messages)
{
    if (!WriteMicroDvd(table, fileName)) {
        ReportIoError(messages);
        return false;
    }
    messages.ShowBox("Saved as: " + fileName, "Successful", TBoxKind::Information);
    return true;
}

}  // namespace subtrak
