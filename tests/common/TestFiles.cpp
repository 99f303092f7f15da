#include "TestFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace subtrak::testing {

TTempDir::TTempDir()
{
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do
        Root = base / ("subtrak-test-" + std::to_string(random()));
    while (!std::filesystem::create_directory(Root));
}

TTempDir::~TTempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(Root, ignored);
}

std::string TTempDir::Write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path path = Root / name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write test file " + path.string());
    return path.string();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& unset)
{
    const TTempDir capture;
    const std::string outPath = (capture.Path() / "stdout").string();
    const std::string errPath = (capture.Path() / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry = *variable;
        const std::string_view name = entry.substr(0, entry.find('='));
        if (std::find(unset.begin(), unset.end(), name) == unset.end())
            environment.push_back(*variable);
    }
    environment.push_back(nullptr);

    TRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program);
    int waitStatus = 0;
    if (waitpid(pid, &waitStatus, 0) == pid && WIFEXITED(waitStatus))
        run.Status = WEXITSTATUS(waitStatus);
    run.Out = ReadFile(outPath);
    run.Err = ReadFile(errPath);
    return run;
}

}  // namespace subtrak::testing
