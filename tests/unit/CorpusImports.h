// Shared by the importer tests of Sub Station Alpha, TMPlayer and JACOsub:
// the real files of one corpus folder, recognised and imported.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ImporterChecks.h"
#include "TestSupport.h"
#include "app/Formats.h"
#include "model/SubTable.h"
#include "recognize/Recognizer.h"

namespace subtrak::testing::imports {

// Every file of corpus/<folder> must be listed in `cases` and behave as
// listed: recognised as `Format`, then imported at 25 fps with the importer of
// that format when it is Sub Station Alpha, TMPlayer or JACOsub, else with
// the importer of `folderFormat`. The second case is no path the import
// command takes; it runs the importer over a real file that the recognizer
// misses (a final line that is never sampled, a CR-only file, a layout the
// recognizer does not know) so that no real input goes unread. `Box` is ""
// when no box is expected, else the beginning of the first box's text (a
// report shows the offending line, which may be a whole CR-only file).
// `check` looks closer at the table of a named file.
inline void ExpectCorpusImports(const std::string& folder, TSubFormat folderFormat,
                                const std::vector<TCorpusCase>& cases,
                                const std::function<void(const std::string& file)>& check = {})
{
    const std::string corpus = CorpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "no corpus";
    const std::filesystem::path dir = std::filesystem::path(corpus) / folder;
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(dir, error))
        if (item.is_regular_file())
            files.push_back(item.path().filename().string());
    if (files.empty())
        GTEST_SKIP() << "no files in " << dir;

    for (const TCorpusCase& c : cases)
        if (std::find(files.begin(), files.end(), c.File) == files.end())
            ADD_FAILURE() << folder << "/" << c.File << " is listed but no longer in the corpus";

    for (const std::string& file : files) {
        SCOPED_TRACE(folder + "/" + file);
        const TCorpusCase* expected = nullptr;
        for (const TCorpusCase& c : cases)
            if (file == c.File)
                expected = &c;
        if (!expected) {
            ADD_FAILURE() << "no expectation listed for this file";
            continue;
        }
        TScriptedServices ui;
        const std::string path = (dir / file).string();
        const TSubFormat format = RecognizeFormat(path);
        EXPECT_EQ(format, expected->Format);
        const bool ours = format == sfSsa || format == sfTmPlayer || format == sfJacoSub;
        const TImporter importer = FindFormat(ours ? format : folderFormat)->Import;
        Fps = 25;
        ResetSubLines();
        EXPECT_EQ(importer(path), expected->Imported);
        EXPECT_EQ(SubLineCount, expected->Count);
        const std::string box = ui.Boxes.empty() ? std::string() : ui.Boxes[0].Text;
        if (*expected->Box == '\0')
            EXPECT_EQ(box, "");
        else
            EXPECT_TRUE(box.starts_with(expected->Box)) << box.substr(0, 200);
        if (check)
            check(file);
    }
}

}  // namespace subtrak::testing::imports
