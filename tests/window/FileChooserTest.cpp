// The open-file dialog as GTK shows it, answered as a person answers it: a
// double click on the file, a name typed in the folder shown, a full or
// relative path typed after Ctrl+L, a name of no file. The file the import
// then reads must be the file so chosen, whichever folder the dialog shows.
// Input is simulated (XTEST); every wait polls with a deadline.
#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "WindowTestSupport.h"

namespace subtrak::test {
namespace {

// The few GTK calls that find the chooser's parts on the screen. GTK is
// loaded by wx already; its functions are looked up at run time rather than
// compiled against.
class TGtk {
public:
    TGtk()
    {
        Load(ContainerForall, "gtk_container_forall");
        Load(ContainerType, "gtk_container_get_type");
        Load(IsA, "g_type_check_instance_is_a");
        Load(TypeName, "g_type_name");
        Load(Mapped, "gtk_widget_get_mapped");
        Load(TreeModel, "gtk_tree_view_get_model");
        Load(ModelRows, "gtk_tree_model_iter_n_children");
        Load(PathFromString, "gtk_tree_path_new_from_string");
        Load(PathFree, "gtk_tree_path_free");
        Load(CellArea, "gtk_tree_view_get_cell_area");
        Load(BinToWidget, "gtk_tree_view_convert_bin_window_to_widget_coords");
        Load(Translate, "gtk_widget_translate_coordinates");
        Load(WidgetWindow, "gtk_widget_get_window");
        Load(Origin, "gdk_window_get_origin");
        Load(EntryText, "gtk_entry_get_text");
        Load(CurrentFolder, "gtk_file_chooser_get_current_folder");
        Load(Free, "g_free");
        Load(Toplevels, "gtk_window_list_toplevels");
        Load(WindowType, "gtk_window_get_window_type");
        Load(ListFree, "g_list_free");
    }

    bool Available() const { return Complete; }

    // The first mapped widget under `root` whose type is `type`.
    void* Find(void* root, const char* type) const
    {
        TSearch search{this, type, nullptr};
        Visit(root, &search);
        return search.Found;
    }

    // Rows in the file list of the chooser `dialog`; -1 while it has none shown.
    int FileRows(void* dialog) const
    {
        void* list = Find(dialog, "GtkTreeView");
        void* model = list ? TreeModel(list) : nullptr;
        return model ? ModelRows(model, nullptr) : -1;
    }

    // Screen position of the middle of row `row` of the chooser's file list.
    wxPoint RowCentre(void* dialog, int row) const
    {
        void* list = Find(dialog, "GtkTreeView");
        void* path = PathFromString(std::to_string(row).c_str());
        TRect cell{};
        CellArea(list, path, nullptr, &cell);
        PathFree(path);
        int x = 0;
        int y = 0;
        BinToWidget(list, cell.X + 40, cell.Y + cell.Height / 2, &x, &y);
        int inDialogX = 0;
        int inDialogY = 0;
        Translate(list, dialog, x, y, &inDialogX, &inDialogY);
        return Screen(dialog, inDialogX, inDialogY);
    }

    // Screen position of `x`, `y` of `widget`'s toplevel window.
    wxPoint Screen(void* toplevel, int x, int y) const
    {
        int originX = 0;
        int originY = 0;
        Origin(WidgetWindow(toplevel), &originX, &originY);
        return wxPoint(originX + x, originY + y);
    }

    // The location entry's text ("" while it is not shown).
    std::string LocationText(void* dialog) const
    {
        void* entry = Find(dialog, "GtkFileChooserEntry");
        const char* text = entry ? EntryText(entry) : nullptr;
        return text ? text : "";
    }

    // Whether a popup window is up: the location entry's completion list,
    // which takes an Enter meant for the dialog while it shows.
    bool PopupShown() const
    {
        constexpr int PopupWindow = 1;  // GTK_WINDOW_POPUP
        TList* windows = Toplevels();
        bool shown = false;
        for (const TList* item = windows; item; item = item->Next)
            shown = shown || (WindowType(item->Data) == PopupWindow && Mapped(item->Data));
        ListFree(windows);
        return shown;
    }

    std::string CurrentFolderOf(void* dialog) const
    {
        char* folder = CurrentFolder(dialog);
        const std::string result = folder ? folder : "";
        Free(folder);
        return result;
    }

private:
    struct TRect {
        int X, Y, Width, Height;
    };
    struct TList {  // GList
        void* Data;
        TList* Next;
        TList* Prev;
    };
    struct TSearch {
        const TGtk* Gtk;
        const char* Type;
        void* Found;
    };
    using TType = std::size_t;  // GType

    template <typename TFunction>
    void Load(TFunction& function, const char* name)
    {
        function = reinterpret_cast<TFunction>(dlsym(RTLD_DEFAULT, name));
        Complete = Complete && function;
    }

    const char* TypeOf(void* instance) const { return TypeName(**static_cast<TType**>(instance)); }

    static void VisitChild(void* widget, void* data)
    {
        auto* search = static_cast<TSearch*>(data);
        search->Gtk->Visit(widget, search);
    }

    void Visit(void* widget, TSearch* search) const
    {
        if (search->Found || !Mapped(widget))
            return;
        if (std::string(TypeOf(widget)) == search->Type) {
            search->Found = widget;
            return;
        }
        if (IsA(widget, ContainerType()))
            ContainerForall(widget, &TGtk::VisitChild, search);
    }

    bool Complete = true;
    void (*ContainerForall)(void*, void (*)(void*, void*), void*) = nullptr;
    TType (*ContainerType)() = nullptr;
    int (*IsA)(void*, TType) = nullptr;
    const char* (*TypeName)(TType) = nullptr;
    int (*Mapped)(void*) = nullptr;
    void* (*TreeModel)(void*) = nullptr;
    int (*ModelRows)(void*, void*) = nullptr;
    void* (*PathFromString)(const char*) = nullptr;
    void (*PathFree)(void*) = nullptr;
    void (*CellArea)(void*, void*, void*, TRect*) = nullptr;
    void (*BinToWidget)(void*, int, int, int*, int*) = nullptr;
    int (*Translate)(void*, void*, int, int, int*, int*) = nullptr;
    void* (*WidgetWindow)(void*) = nullptr;
    void (*Origin)(void*, int*, int*) = nullptr;
    const char* (*EntryText)(void*) = nullptr;
    char* (*CurrentFolder)(void*) = nullptr;
    void (*Free)(void*) = nullptr;
    TList* (*Toplevels)() = nullptr;
    int (*WindowType)(void*) = nullptr;
    void (*ListFree)(TList*) = nullptr;
};

// Answers the boxes of the import while letting the real file dialog show:
// the confirmation with No (so that no frame-rate dialog follows), every
// other box with OK; each is recorded as "caption: message". The file dialog
// is noted while it runs: wxGTK lists it among no top-level windows.
class TBoxAnswers : public wxModalDialogHook {
public:
    TBoxAnswers() { Register(); }
    ~TBoxAnswers() override { Unregister(); }

    std::vector<std::string> Seen;
    wxFileDialog* FileDialog = nullptr;  // while it runs

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            FileDialog = files;
            return wxID_NONE;
        }
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box)
            return wxID_NONE;
        const std::string caption(box->GetCaption().utf8_str());
        Seen.push_back(caption + ": " + std::string(box->GetMessage().utf8_str()));
        return caption == "Confirmation" ? wxID_NO : wxID_OK;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == FileDialog)
            FileDialog = nullptr;
    }
};

// One step of a person at the dialog: when `Ready` holds, `Act`.
struct TStep {
    std::string What;
    std::function<bool()> Ready;
    std::function<void()> Act;
};

// Runs steps from a timer while the modal loops of a command run: every
// 50 ms the next step is looked at and taken once it is ready. A step not
// ready within `stepDeadlineMs` ends the file dialog and is recorded, so
// that a lost key press fails the test instead of hanging it.
class TPolledScript : public wxTimer {
public:
    TPolledScript(std::vector<TStep> steps, const TBoxAnswers& dialogs, int stepDeadlineMs = 10000)
        : Steps(std::move(steps)), Dialogs(dialogs), Deadline(std::chrono::milliseconds(stepDeadlineMs))
    {
        StepStart = std::chrono::steady_clock::now();
        Start(50);
    }

    void Notify() override
    {
        if (Acting)
            return;
        const bool overdue = std::chrono::steady_clock::now() - StepStart > Deadline;
        if (Next >= Steps.size()) {
            // Every step taken: the dialog must now close by itself.
            if (Dialogs.FileDialog && overdue)
                GiveUp("the dialog closing after the last step");
            return;
        }
        const TStep& step = Steps[Next];
        if (!step.Ready()) {
            if (overdue)
                GiveUp(step.What);
            return;
        }
        Acting = true;
        ++Next;
        step.Act();
        Acting = false;
        StepStart = std::chrono::steady_clock::now();
    }

    bool Finished() const { return Next >= Steps.size(); }
    std::string HungAt;                   // the step that did not come about
    std::function<std::string()> State;  // what the dialog shows, for HungAt

private:
    void GiveUp(const std::string& what)
    {
        HungAt = what + (State && Dialogs.FileDialog ? " (" + State() + ")" : std::string());
        Stop();
        if (Dialogs.FileDialog)
            Dialogs.FileDialog->EndModal(wxID_CANCEL);
    }

    std::vector<TStep> Steps;
    const TBoxAnswers& Dialogs;
    std::chrono::steady_clock::duration Deadline;
    std::chrono::steady_clock::time_point StepStart;
    std::size_t Next = 0;
    bool Acting = false;
};

const char* const SubRipFile = "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n";
const char* const TmPlayerFile = "00:00:01:Hello\r\n00:00:02:Bye\r\n";

// Two folders, each with a film.srt of its own format: the dialog starts in
// "shown", where the last file was chosen; "other" holds the other film.
class FileChooserTest : public TWindowsTest {
protected:
    void SetUp() override
    {
        TWindowsTest::SetUp();
        ASSERT_TRUE(Gtk.Available());
        std::filesystem::create_directory(Dir.Path() / "shown");
        std::filesystem::create_directory(Dir.Path() / "other");
        Shown = Dir.Write("shown/film.srt", SubRipFile);
        Other = Dir.Write("other/film.srt", TmPlayerFile);
        Services->SetFileName(Shown);
        Form1->Show();
        Flush();
    }

    // Clicks `button` and answers its file dialog with `steps` after it came
    // up showing the folder "shown"; returns the boxes that followed.
    std::vector<std::string> Press(wxButton* button, std::vector<TStep> steps)
    {
        steps.insert(steps.begin(), TStep{"the dialog showing its folder",
                                          [this] {
                                              wxFileDialog* dialog = Boxes->FileDialog;
                                              return dialog && Gtk.FileRows(dialog->GetHandle()) >= 0 &&
                                                     Gtk.CurrentFolderOf(dialog->GetHandle()) ==
                                                         (Dir.Path() / "shown").string();
                                          },
                                          [this] { PointAtDialog(); }});
        TBoxAnswers boxes;
        Boxes = &boxes;
        TPolledScript script(std::move(steps), boxes);
        script.State = [this] {
            return "folder '" + Gtk.CurrentFolderOf(Dialog()) + "', location '" + Gtk.LocationText(Dialog()) + "'";
        };
        Click(button);
        Boxes = nullptr;
        EXPECT_EQ(script.HungAt, "") << "the dialog did not come or did not take the input";
        EXPECT_TRUE(script.Finished());
        return boxes.Seen;
    }

    // The pointer over the dialog, where X sends the keys (no window
    // manager gives the focus here).
    void PointAtDialog()
    {
        Input.MouseMove(Gtk.Screen(Dialog(), 300, 20));
    }

    // A readiness that holds only once `ready` has held, with the entry's
    // text unchanged, for half a second.
    std::function<bool()> Settled(std::function<bool()> ready)
    {
        struct TSince {
            std::string Text;
            std::chrono::steady_clock::time_point Since;
        };
        auto since = std::make_shared<TSince>();
        return [this, ready, since] {
            const std::string text = Gtk.LocationText(Dialog());
            const auto now = std::chrono::steady_clock::now();
            if (!ready() || text != since->Text) {
                *since = {text, now};
                return false;
            }
            return now - since->Since >= std::chrono::milliseconds(500);
        };
    }

    // Ctrl+L, then `text` typed (or pasted from the clipboard) into the
    // location entry, then Enter once the entry shows it.
    std::vector<TStep> EnterLocation(const std::string& text, bool paste = false)
    {
        return {
            {"Ctrl+L", [] { return true; }, [this] { Input.Char('l', wxMOD_CONTROL); }},
            {"the location entry", [this] { return Gtk.Find(Dialog(), "GtkFileChooserEntry") != nullptr; },
             [this] {
                 Input.Char('a', wxMOD_CONTROL);
                 Input.Char(WXK_DELETE);
             }},
            {"the entry emptied", [this] { return Gtk.LocationText(Dialog()).empty(); },
             [this, text, paste] {
                 if (!paste) {
                     Input.Text(text.c_str());
                     return;
                 }
                 wxClipboard::Get()->UsePrimarySelection(false);
                 if (wxClipboard::Get()->Open()) {
                     wxClipboard::Get()->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
                     wxClipboard::Get()->Close();
                 }
                 Input.Char('v', wxMOD_CONTROL);
             }},
            // The entry reads the typed path's folder for its completion in
            // the background; an Enter that comes before that has settled
            // (the text, the completion list) is lost now and then.
            {"the text entered and settled", Settled([this, text] {
                 return Gtk.LocationText(Dialog()).starts_with(text) && !Gtk.PopupShown();
             }),
             [this] { Input.Char(WXK_RETURN); }},
        };
    }

    std::vector<std::string> Import(std::vector<TStep> steps) { return Press(Form1->ButtonImport, std::move(steps)); }

    std::string Chosen() const { return Form1->DialogImport.FileName; }

    // The GTK dialog of the file dialog that runs now.
    void* Dialog() const { return Boxes->FileDialog->GetHandle(); }

    // The choices under Save as's list of types while its dialog runs, by
    // their labels.
    std::map<std::string, wxCheckBox*> Choices() const
    {
        std::map<std::string, wxCheckBox*> found;
        const std::function<void(wxWindow*)> visit = [&](wxWindow* window) {
            if (auto* box = dynamic_cast<wxCheckBox*>(window))
                found[std::string(box->GetLabel().utf8_str())] = box;
            for (wxWindow* child : window->GetChildren())
                visit(child);
        };
        if (Boxes && Boxes->FileDialog && Boxes->FileDialog->GetExtraControl())
            visit(Boxes->FileDialog->GetExtraControl());
        return found;
    }

    // Each choice as "label: ticked|not ticked, enabled|disabled".
    std::vector<std::string> ChoiceStates() const
    {
        std::vector<std::string> states;
        for (const auto& [label, box] : Choices())
            states.push_back(label + ": " + (box->GetValue() ? "ticked" : "not ticked") + ", " +
                             (box->IsEnabled() ? "enabled" : "disabled"));
        return states;
    }

    // The import of `file` in "shown", its rate the dialog's first.
    void ImportShown(const std::string& file)
    {
        wxTEST_DIALOG(Click(Form1->ButtonImport), TExpectFileDialog(wxString::FromUTF8(file)),
                      TExpectBox("Confirmation", wxID_YES),
                      wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }));
    }

    TGtk Gtk;
    TTempDir Dir;
    std::string Shown;
    std::string Other;
    wxUIActionSimulator Input;
    TBoxAnswers* Boxes = nullptr;  // while Import runs
};

const std::string SubRipAsked = "Confirmation: Recognized file format of subtitles: SubRip. Start import?";
const std::string TmPlayerAsked = "Confirmation: Recognized file format of subtitles: TMPlayer. Start import?";

TEST_F(FileChooserTest, DoubleClickOnTheFile)
{
    const auto boxes = Import({{"the file in the list", [this] { return Gtk.FileRows(Dialog()) > 0; }, [this] {
                                    Input.MouseMove(Gtk.RowCentre(Dialog(), 0));
                                    Input.MouseDblClick();
                                }}});
    EXPECT_EQ(Chosen(), Shown);
    EXPECT_EQ(boxes, std::vector<std::string>{SubRipAsked});
}

TEST_F(FileChooserTest, NameTypedInTheFolderShown)
{
    const auto boxes = Import(EnterLocation("film.srt"));
    EXPECT_EQ(Chosen(), Shown);
    EXPECT_EQ(boxes, std::vector<std::string>{SubRipAsked});
}

TEST_F(FileChooserTest, FullPathToAnotherFolderTyped)
{
    const auto boxes = Import(EnterLocation(Other));
    EXPECT_EQ(Chosen(), Other);
    EXPECT_EQ(boxes, std::vector<std::string>{TmPlayerAsked});
}

TEST_F(FileChooserTest, FullPathToAnotherFolderPasted)
{
    const auto boxes = Import(EnterLocation(Other, true));
    EXPECT_EQ(Chosen(), Other);
    EXPECT_EQ(boxes, std::vector<std::string>{TmPlayerAsked});
}

TEST_F(FileChooserTest, RelativePathToAnotherFolderTyped)
{
    const auto boxes = Import(EnterLocation("../other/film.srt"));
    EXPECT_EQ(Chosen(), Other);
    EXPECT_EQ(boxes, std::vector<std::string>{TmPlayerAsked});
}

// A name of no file is taken as chosen, and recognition then fails on it
// with one box naming the file and the system's reason.
TEST_F(FileChooserTest, NameOfNoFileFailsInRecognition)
{
    const auto boxes = Import(EnterLocation("gone.srt"));
    EXPECT_EQ(Chosen(), (Dir.Path() / "shown" / "gone.srt").string());
    EXPECT_EQ(boxes, std::vector<std::string>{"I/O Error: Cannot read " + Chosen() + ": No such file or directory"});
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), wxString::FromUTF8("Conversion unhatched. (" + Chosen() +
                                                                      ": No such file or directory)"));
}

// Save as in GTK's save dialog: it starts in the table's folder with the
// MicroDVD name proposed, and a path typed to another folder is where the
// file goes.
TEST_F(FileChooserTest, SaveAsWritesWhereTheDialogWasAnswered)
{
    const auto import = [this] {
        wxTEST_DIALOG(Click(Form1->ButtonImport), TExpectFileDialog(wxString::FromUTF8(Shown)),
                      TExpectBox("Confirmation", wxID_YES),
                      wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }));
    };
    import();
    auto boxes = Press(Form1->ButtonSaveAs,
                       {{"the name proposed",
                         Settled([this] { return Gtk.LocationText(Dialog()) == "film.mDVD" && !Gtk.PopupShown(); }),
                         [this] { Input.Char(WXK_RETURN); }}});
    const std::string proposed = (Dir.Path() / "shown" / "film.mDVD").string();
    EXPECT_EQ(boxes, std::vector<std::string>{"Successful: Saved as: " + proposed});
    EXPECT_EQ(ReadFile(proposed), "{25}{50}Hello\r\n");
    EXPECT_FALSE(Form1->ButtonSave->IsEnabled()) << "Save's own file is written";

    import();
    const std::string typed = (Dir.Path() / "other" / "film.sub").string();
    boxes = Press(Form1->ButtonSaveAs, EnterLocation(typed));
    EXPECT_EQ(boxes, std::vector<std::string>{"Successful: Saved as: " + typed});
    EXPECT_EQ(ReadFile(typed), "{25}{50}Hello\r\n");
    EXPECT_TRUE(Form1->ButtonSave->IsEnabled()) << "Save's own file is still to be written";
}

// Save as's list of types and the choices under it in GTK's dialog: each
// choice enabled for its own type only, the extension following the type
// chosen in the list, the choices taken as ticked and offered so again.
TEST_F(FileChooserTest, SaveAsTypesAndTheirChoices)
{
    const std::string talk = Dir.Write("shown/talk.txt", TmPlayerFile);  // no ends of its own
    ImportShown(talk);
    const std::string fillEnds = "An end for every subtitle";
    std::vector<std::string> asMicroDvd;
    std::vector<std::string> asWebVtt;
    auto boxes = Press(Form1->ButtonSaveAs,
                       {{"the choices under the list",
                         [this] { return Choices().size() == 3 && Gtk.LocationText(Dialog()) == "talk.mDVD"; },
                         [&] {
                             asMicroDvd = ChoiceStates();
                             Choices()[fillEnds]->SetValue(true);
                             Boxes->FileDialog->SetFilterIndex(2);
                         }},
                        {"WebVTT's extension, MicroDVD's choices disabled",
                         [&] { return Gtk.LocationText(Dialog()) == "talk.vtt" && !Choices()[fillEnds]->IsEnabled(); },
                         [&] {
                             asWebVtt = ChoiceStates();
                             Boxes->FileDialog->SetFilterIndex(0);
                         }},
                        {"MicroDVD's extension again",
                         Settled([this] { return Gtk.LocationText(Dialog()) == "talk.mDVD"; }),
                         [this] { Input.Char(WXK_RETURN); }}});
    EXPECT_EQ(asMicroDvd, (std::vector<std::string>{"An end for every subtitle: not ticked, enabled",
                                                    "Byte-order mark: ticked, disabled",
                                                    "Texts in UTF-8: not ticked, enabled"}));
    EXPECT_EQ(asWebVtt, (std::vector<std::string>{"An end for every subtitle: ticked, disabled",
                                                  "Byte-order mark: ticked, disabled",
                                                  "Texts in UTF-8: not ticked, disabled"}));
    const std::string written = (Dir.Path() / "shown" / "talk.mDVD").string();
    EXPECT_EQ(boxes, std::vector<std::string>{"Successful: Saved as: " + written});
    EXPECT_EQ(ReadFile(written), "{25}{50}Hello\r\n{50}{175}Bye\r\n");

    // The next Save as offers MicroDVD with the end for every subtitle.
    std::vector<std::string> again;
    boxes = Press(Form1->ButtonSaveAs, {{"the choices under the list", [this] { return Choices().size() == 3; }, [&] {
                                             again = ChoiceStates();
                                             Boxes->FileDialog->EndModal(wxID_CANCEL);
                                         }}});
    EXPECT_EQ(again, (std::vector<std::string>{"An end for every subtitle: ticked, enabled",
                                               "Byte-order mark: ticked, disabled",
                                               "Texts in UTF-8: not ticked, enabled"}));
    EXPECT_TRUE(boxes.empty());
}

// Save as over the imported file itself: the program's refusal is the only
// question-free answer, and GTK asks nothing before it (its question would
// hold the dialog open and the script would not see it close).
TEST_F(FileChooserTest, SaveAsRefusesTheSourceWithoutGtksReplaceQuestion)
{
    ImportShown(Shown);
    const auto boxes = Press(Form1->ButtonSaveAs,
                             {{"the name proposed", [this] { return Gtk.LocationText(Dialog()) == "film.mDVD"; },
                               [this] { Boxes->FileDialog->SetFilterIndex(1); }},
                              {"SubRip's extension", Settled([this] { return Gtk.LocationText(Dialog()) == "film.srt"; }),
                               [this] { Input.Char(WXK_RETURN); }}});
    EXPECT_EQ(boxes, std::vector<std::string>{"Save: Not saved: " + Shown +
                                              " is the subtitle file itself; it would be replaced by its own conversion."});
    EXPECT_EQ(ReadFile(Shown), SubRipFile);
}

}  // namespace
}  // namespace subtrak::test
