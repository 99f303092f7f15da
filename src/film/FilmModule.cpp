// The film module's entry point (see FilmModule.h); everything else in the
// module stays hidden.
#include "film/FilmModule.h"

#include "film/FilmReader.h"

extern "C" __attribute__((visibility("default"))) subtrak::TFilmReader* subtrak_film_reader()
{
    static subtrak::TFfmpegFilmReader reader;
    return &reader;
}
