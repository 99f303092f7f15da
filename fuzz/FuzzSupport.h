// Shared by the fuzz targets: a stand-in for the window system that records
// what the core shows, and a check that stops the run on a broken property.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/MessageServices.h"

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

// Records the boxes, answers every question No and counts the status texts.
class TRecordingServices final : public TMessageServices {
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
};

}  // namespace subtrak::fuzz
