#include "model/Paths.h"

#include "model/FileAccess.h"

namespace subtrak {

std::string_view FolderPart(std::string_view path)
{
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsPathSeparator(path[i - 1]))
            return path.substr(0, i);
    return {};
}

}  // namespace subtrak
