// TFilmModuleReader: the film module (FilmModule.h), loaded at the first
// film read and kept until the program ends. The module is looked for where
// it is installed, SUBTRAK_FILM_MODULE relative to the program's folder,
// then beside the program, as in the build tree.
#include "film/FilmModule.h"

#include <climits>
#include <dlfcn.h>
#include <string>
#include <string_view>
#include <unistd.h>

#include "model/Paths.h"

namespace subtrak {

namespace {

// The folder of the running program, with its final "/"; empty when the
// system does not tell.
std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
        return {};
    const std::string_view program(path, static_cast<std::size_t>(length));
    return std::string(program.substr(0, program.rfind('/') + 1));
}

struct TLoadedModule {
    TFilmReader* Reader = nullptr;
    std::string Problem;  // why there is no reader: what the loader said
};

TLoadedModule LoadModule()
{
    TLoadedModule loaded;
    const std::string folder = ProgramFolder();
    for (const std::string& path : {folder + SUBTRAK_FILM_MODULE, folder + "subtrak-film.so"}) {
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* problem = ::dlerror();
            // The installed place's problem is the one to tell.
            if (loaded.Problem.empty())
                loaded.Problem = problem ? problem : path + ": cannot be loaded";
            continue;
        }
        const auto entry = reinterpret_cast<TFilmModuleEntry>(::dlsym(module, FilmModuleEntry));
        if (entry) {
            loaded.Reader = entry();
            return loaded;
        }
        loaded.Problem = path + ": no " + FilmModuleEntry;
    }
    return loaded;
}

}  // namespace

TFilmReading TFilmModuleReader::ReadFilm(const std::string& fileName)
{
    static const TLoadedModule module = LoadModule();
    if (module.Reader)
        return module.Reader->ReadFilm(fileName);
    TFilmReading reading;
    reading.FilmName = std::string(NamePart(fileName));
    reading.Reason = "films cannot be read: " + module.Problem;
    return reading;
}

}  // namespace subtrak
