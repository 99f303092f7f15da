// Shared by the unit and the window tests: temporary folders, files made
// from literals, and runs of the built programs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace subtrak::testing {

// A fresh folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return Root; }
    // Writes `bytes` to a file of that name in the folder; returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path Root;
};

// Reads a whole file; "" when it cannot be read. Names are as the core takes
// them (UTF-8 on Windows).
std::string ReadFile(const std::string& path);

// A name as the core takes it and the same name for the standard library:
// bytes on POSIX systems, UTF-8 on Windows.
std::filesystem::path PathFromName(const std::string& name);
std::string NameOf(const std::filesystem::path& path);

// What a run of a program left: its exit status (-1 when it did not exit
// normally), its standard output and its standard error.
struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs `program` with `args` and standard input empty, and waits for it.
// The variables named in `unset` are taken out of its environment. On
// Windows the program of that file name beside the test program is run (the
// build puts them in one folder; a name of the build machine means nothing
// under Wine).
TRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& unset = {});

}  // namespace subtrak::testing
