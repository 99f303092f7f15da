// Shared by the fuzz targets: a stand-in for the window system that records
// what the core shows, and a check that stops the run on a broken property.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/WindowServices.h"

namespace subtrak::fuzz {

// Unlike assert(), active in every build type: a broken property is a
// finding just like a crash, so it aborts and libFuzzer saves the input.
#define FUZZ_CHECK(condition, what)                                                            \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: property broken: %s\n  (%s)\n", __FILE__, __LINE__, \
                         std::string(what).c_str(), #condition);                              \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

struct TRecordedBox {
    std::string Text;
    std::string Caption;
    TBoxKind Kind;
};

// Answers every question No and every dialog with cancel; counts the rest.
class TRecordingServices final : public TWindowServices {
public:
    std::vector<TRecordedBox> Boxes;
    int StatusCount = 0;

    void Clear()
    {
        Boxes.clear();
        StatusCount = 0;
    }

    void SetStatusText(const std::string&) override { ++StatusCount; }
    bool ShowBox(const std::string& text, const std::string& caption, TBoxKind kind) override
    {
        Boxes.push_back({text, caption, kind});
        return false;
    }
    bool RunOpenDialog(const std::string&) override { return false; }
    std::string FileName() override { return {}; }
    bool ShowFpsDialog() override { return false; }
    void EnableSave(bool) override {}
    void GridSetRowCount(int) override {}
    void GridSetCell(int, int, const std::string&) override {}
    void GridFitColumns() override {}
};

}  // namespace subtrak::fuzz
