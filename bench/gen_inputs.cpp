// gen_inputs FOLDER: writes the benchmark inputs into FOLDER, checks that
// each is recognised as its format and imports fully, and prints one line
// per file: "<name>\t<format code>\t<bytes>\t<path>". Exit status 1 when a
// file cannot be written or fails its check, 2 for a usage error.
#include <cstdio>
#include <exception>
#include <string>

#include "Inputs.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Usage: gen_inputs FOLDER\n", stderr);
        return 2;
    }
    try {
        int status = 0;
        for (const subtrak::bench::TInputFile& file : subtrak::bench::WriteInputs(argv[1])) {
            const std::string problem = subtrak::bench::CheckInput(file);
            if (!problem.empty()) {
                std::fprintf(stderr, "gen_inputs: %s\n", problem.c_str());
                status = 1;
            }
            std::printf("%s\t%d\t%zu\t%s\n", file.Name.c_str(), file.Format, file.Bytes, file.Path.c_str());
        }
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gen_inputs: %s\n", error.what());
        return 1;
    }
}
