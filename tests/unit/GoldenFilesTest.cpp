// Per format a file of what its importer can do, and tiny files named after
// the fault they show, each beside the MicroDVD text it must give: run
// through the built subtrak-convert at 25 fps, so recognition, import,
// clean-up and writing are all in the comparison.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"

namespace subtrak {
namespace {

struct TGolden {
    const char* File;    // in tests/fixtures/golden, next to its .mDVD
    const char* Format;  // the name --detect prints
};

const TGolden Goldens[] = {
    {"subrip.srt", "SubRip"},
    {"subviewer.sub", "SubViewer"},
    {"aqtitle.aqt", "AQTitle"},
    {"tmplayer.txt", "TMPlayer"},
    {"qttext.txt", "QTtext"},
    {"ssa.ssa", "Sub Station Alpha"},
    {"sami.smi", "Sami"},
    {"realtext.rt", "RealText"},
    {"jacosub.jss", "JACOsub"},
    // Header text, NOTE, STYLE and REGION blocks, identifiers, settings,
    // hours left out, tags, entities, a cue with no empty line before it.
    {"capabilities.vtt", "WebVTT"},
    {"capabilities-crlf.vtt", "WebVTT"},
    {"numbered-cues-are-not-subrip.vtt", "WebVTT"},
    {"entities-decoded-once.vtt", "WebVTT"},
    {"cue-without-empty-line.vtt", "WebVTT"},
    // UTF-16 SubRip: accents, a surrogate pair, "<i>" kept; written as UTF-8.
    {"utf16le.srt", "SubRip"},
    {"utf16be.srt", "SubRip"},
    {"utf16le-crlf-second-mark.srt", "SubRip"},
    {"utf16be-crlf-second-mark.srt", "SubRip"},
    {"utf16-unpaired-surrogate-and-odd-length.srt", "SubRip"},
};

TEST(GoldenFiles, ConvertToTheirMicroDvdTwins)
{
    const std::string folder = std::string(SUBTRAK_FIXTURES) + "/golden/";
    for (const TGolden& golden : Goldens) {
        SCOPED_TRACE(golden.File);
        const std::string input = folder + golden.File;
        const std::string name = golden.File;
        const std::string expected = testing::ReadFile(folder + name.substr(0, name.rfind('.')) + ".mDVD");
        ASSERT_FALSE(expected.empty());

        const testing::TRun detect = testing::RunProgram(SUBTRAK_CONVERT_EXE, {"--detect", input});
        EXPECT_EQ(detect.Status, 0);
        EXPECT_EQ(detect.Out, input + ": " + golden.Format + "\n");

        const testing::TRun run = testing::RunProgram(SUBTRAK_CONVERT_EXE, {"--fps", "25", "--stdout", input});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, expected);
    }
}

}  // namespace
}  // namespace subtrak
