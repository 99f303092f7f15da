// The status bar as the window system draws it: whole, inside the main
// window, at every size of the window.
#include <dlfcn.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "WindowTestSupport.h"

namespace subtrak::test {
namespace {

// GTK's own view of a widget's size, looked up at run time (wx has GTK
// loaded already) rather than compiled against.
class TGtkSizes {
public:
    TGtkSizes()
    {
        AllocatedHeight = reinterpret_cast<TIntOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
        PreferredHeight = reinterpret_cast<TPreferred>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
        WidgetWindow = reinterpret_cast<TWindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
        WindowHeight = reinterpret_cast<TIntOf>(dlsym(RTLD_DEFAULT, "gdk_window_get_height"));
        WindowWidth = reinterpret_cast<TIntOf>(dlsym(RTLD_DEFAULT, "gdk_window_get_width"));
    }
    bool Available() const
    {
        return AllocatedHeight && PreferredHeight && WidgetWindow && WindowHeight && WindowWidth;
    }

    int Allocated(const wxWindow* window) const { return AllocatedHeight(window->GetHandle()); }
    int Natural(const wxWindow* window) const
    {
        int minimum = 0;
        int natural = 0;
        PreferredHeight(window->GetHandle(), &minimum, &natural);
        return natural;
    }
    // The size of the top-level window on the screen.
    wxSize Toplevel(const wxWindow* frame) const
    {
        void* window = WidgetWindow(frame->GetHandle());
        return {WindowWidth(window), WindowHeight(window)};
    }

private:
    using TIntOf = int (*)(void*);
    using TPreferred = void (*)(void*, int*, int*);
    using TWindowOf = void* (*)(void*);
    TIntOf AllocatedHeight = nullptr;
    TPreferred PreferredHeight = nullptr;
    TWindowOf WidgetWindow = nullptr;
    TIntOf WindowHeight = nullptr;
    TIntOf WindowWidth = nullptr;
};

bool IsBlack(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) < 16 && image.GetGreen(x, y) < 16 && image.GetBlue(x, y) < 16;
}

using StatusBarTest = TWindowsTest;

TEST_F(StatusBarTest, LiesWholeInsideTheWindowAtEverySize)
{
    const TGtkSizes gtk;
    ASSERT_TRUE(gtk.Available());
    Form1->Show();
    const wxSize sizes[] = {{632, 434}, {900, 700}, {400, 120}, {632, 1}, {1, 1}, {632, 434}};
    for (const wxSize& size : sizes) {
        SCOPED_TRACE(::testing::PrintToString(std::make_pair(size.x, size.y)));
        Form1->SetClientSize(size);
        // The window system answers a resize when its event loop runs.
        WaitUntil([&] {
            const wxSize client = Form1->GetClientSize();
            const wxRect bar = Form1->StatusBar1->GetRect();
            return gtk.Toplevel(Form1) == Form1->GetSize() && bar.GetWidth() == client.x && bar.GetTop() == client.y &&
                   bar.GetBottom() + 1 == gtk.Toplevel(Form1).y && gtk.Allocated(Form1->StatusBar1) == bar.GetHeight();
        });
        const wxSize client = Form1->GetClientSize();
        const wxRect bar = Form1->StatusBar1->GetRect();
        EXPECT_GE(client.y, 39) << "the row of buttons is cut";
        EXPECT_EQ(bar.GetTop(), client.y);
        EXPECT_EQ(bar.GetWidth(), client.x);
        EXPECT_EQ(bar.GetBottom() + 1, gtk.Toplevel(Form1).y) << "the window ends elsewhere than the bar";
        EXPECT_EQ(bar.GetRight() + 1, gtk.Toplevel(Form1).x);
        EXPECT_EQ(gtk.Allocated(Form1->StatusBar1), bar.GetHeight());
        EXPECT_LE(gtk.Natural(Form1->StatusBar1), bar.GetHeight()) << "GTK wants to draw more than it has";
        wxRect field;
        ASSERT_TRUE(Form1->StatusBar1->GetFieldRect(0, field));
        EXPECT_LE(Form1->StatusBar1->GetTextExtent("Message: \xC5\xBD\xC3\x8D gjpq").GetHeight(), field.GetHeight())
            << "a text of the message panel is taller than its field";
    }
}

// What is on the screen: the rows of the bar, down to its last, are the
// bar's (not the black of the empty screen behind the window), the words
// of the first panel are drawn inside it, and right below it the window ends.
TEST_F(StatusBarTest, ScreenShowsTheWholeBar)
{
    Form1->Show();
    Form1->StatusBar1->SetStatusText("Import confirmed and successfully done (25.000 fps).", 1);
    ASSERT_TRUE(WaitUntilOnScreen(Form1));

    // The bar and the four rows below it as the screen shows them, once the
    // window has been repainted and the server has had a moment to draw.
    // Shots taken back to back with the event loop, without that moment,
    // were seen to stay black for seconds.
    wxRect bar;
    wxRect field;
    const auto shoot = [&] {
        Form1->Update();
        wxMilliSleep(100);
        Flush();
        bar = Form1->StatusBar1->GetScreenRect();
        Form1->StatusBar1->GetFieldRect(0, field);
        const wxRect shot(bar.GetLeft(), bar.GetTop(), bar.GetWidth(), bar.GetHeight() + 4);
        wxBitmap bitmap(shot.GetSize());
        {
            wxScreenDC screen;
            wxMemoryDC memory(bitmap);
            memory.Blit(0, 0, shot.GetWidth(), shot.GetHeight(), &screen, shot.GetLeft(), shot.GetTop());
        }
        return bitmap.ConvertToImage();
    };
    const auto undrawnRows = [&](const wxImage& image) {
        int rows = 0;
        for (int y = 0; y < bar.GetHeight(); ++y) {
            int black = 0;
            for (int x = 0; x < bar.GetWidth(); ++x)
                black += IsBlack(image, x, y);
            rows += black >= bar.GetWidth() / 4;
        }
        return rows;
    };
    // The words "Message:": their dark pixels, all inside the bar's rows.
    const auto ink = [&](const wxImage& image) {
        int dark = 0;
        for (int y = 0; y < bar.GetHeight(); ++y)
            for (int x = field.GetLeft(); x < field.GetRight(); ++x)
                dark += image.GetRed(x, y) < 100 && !IsBlack(image, x, y);
        return dark;
    };
    // GTK draws when its event loop gets to it.
    wxImage image;
    WaitUntil([&] {
        image = shoot();
        return undrawnRows(image) == 0 && ink(image) > 20;
    });

    for (int y = 0; y < bar.GetHeight(); ++y) {
        int black = 0;
        for (int x = 0; x < bar.GetWidth(); ++x)
            black += IsBlack(image, x, y);
        EXPECT_LT(black, bar.GetWidth() / 4) << "row " << y << " of the bar is not drawn";
    }
    for (int x = 0; x < bar.GetWidth(); ++x)
        EXPECT_TRUE(IsBlack(image, x, bar.GetHeight() + 1)) << "the window goes on below the bar at " << x;
    EXPECT_GT(ink(image), 20) << "\"Message:\" is not drawn";
}

}  // namespace
}  // namespace subtrak::test
