#include "TestSupport.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "convert/TimeCode.h"
#include "model/SubTable.h"

namespace subtrak::testing {

TScriptedServices::TScriptedServices()
{
    SetWindowServices(this);
}

TScriptedServices::~TScriptedServices()
{
    SetWindowServices(nullptr);
}

void TScriptedServices::SetStatusText(const std::string& text)
{
    Status = text;
    StatusTexts.push_back(text);
}

bool TScriptedServices::ShowBox(const std::string& text, const std::string& caption, TBoxKind kind)
{
    Boxes.push_back({text, caption, kind});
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

bool TScriptedServices::ShowFpsDialog()
{
    ++FpsDialogShown;
    if (FpsTexts.empty())
        throw std::logic_error("the frame-rate dialog was shown more often than scripted");
    const TParsedReal parsed = ParseReal(FpsTexts.front());
    FpsTexts.pop_front();
    Fps = parsed.ErrorPosition == 0 ? parsed.Value : -1;
    return true;
}

void TScriptedServices::GridSetRowCount(int rows)
{
    RowCount = rows;
    Cells.resize(static_cast<std::size_t>(rows), std::vector<std::string>(4));
}

void TScriptedServices::GridSetCell(int col, int row, const std::string& text)
{
    Cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col)) = text;
}

TTempDir::TTempDir()
{
    std::random_device random;
    Root = std::filesystem::temp_directory_path() / ("subtrak-test-" + std::to_string(random()));
    std::filesystem::create_directories(Root);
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

std::filesystem::path PathFromName(const std::string& name)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
    return std::filesystem::path(name);
#endif
}

std::string NameOf(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
#else
    return path.string();
#endif
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(PathFromName(path), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string CorpusDir()
{
#ifdef SUBTRAK_CORPUS
    std::error_code error;
    if (std::filesystem::is_directory(SUBTRAK_CORPUS, error))
        return SUBTRAK_CORPUS;
#endif
    return {};
}

}  // namespace subtrak::testing
