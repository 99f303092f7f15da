// A film's frame rate read with FFmpeg's demuxers (libavformat). This folder
// is the only code that sees FFmpeg; the rest of the program asks through
// TFilmReader (model/FilmRate.h).
//
// The film is opened by the program's own file access and handed to FFmpeg
// as a stream of bytes: only demuxers of the film containers subtrak knows
// may take it, and FFmpeg may open nothing else (no playlist, reference or
// network address that a hostile "film" names). A reading ends after 2
// seconds whatever the file holds, and FFmpeg's own log stays silent.
#pragma once

#include <string>
#include <string_view>

#include "model/FilmRate.h"

namespace subtrak {

class TFfmpegFilmReader final : public TFilmReader {
public:
    // The film's rate and length (model/FilmRate.h). Reasons: "cannot be
    // opened" (no such file, no permission), "not a film" (a folder, a
    // FIFO, or a file no demuxer takes), "no video stream", "no frame rate"
    // (none, zero, negative or above 1000), "took too long".
    TFilmReading ReadFilm(const std::string& fileName) override;
};

// The same reading of a film held in memory under the name `name`: for the
// fuzz target, without a file.
TFilmReading ReadFilmFromMemory(std::string_view bytes, const std::string& name);

}  // namespace subtrak
