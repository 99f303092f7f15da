// How the core reaches the user: a status text and message boxes, nothing
// more. The recognizer, the importers and the writer report through this
// small interface and nothing else, so none of them can ever ask the user a
// question or open a dialog; the commands' wider interface, with the file
// dialog, the frame-rate dialog and the grid, is commands/CommandServices.h.
// The window program implements both with wxWidgets, subtrak-convert with
// the console, the tests with a recorder.
#pragma once

#include <string>
#include <vector>

namespace subtrak {

enum class TBoxKind {
    Information,  // information icon, OK
    Error,        // error icon, OK
    Question,     // question icon, Yes (default) and No
};

class TMessageServices {
public:
    virtual ~TMessageServices() = default;

    // The message panel of the status bar; an empty text clears it.
    virtual void SetStatusText(const std::string& text) = 0;

    // A modal box owned by the main window. Lines of `text` are separated by
    // a single CR. Returns true when a question was answered Yes (and for the
    // other kinds, which have only OK).
    virtual bool ShowBox(const std::string& text, const std::string& caption, TBoxKind kind) = 0;
};

// The services in use. Until a program installs its own, a silent stand-in
// answers every question No.
TMessageServices& MessageServices();
void SetMessageServices(TMessageServices* services);  // nullptr: the silent stand-in

// Holds back what the core reports while a run's outcome is not yet known:
// from its construction every status text and box goes into a record
// instead of reaching the user, until Release puts the services it replaced
// back. Replay then shows the record, in its order, through the services
// installed at that time; a record that is never replayed is never seen.
// A held question is answered as the holder was made to answer: No for code
// that asks no questions, Yes for a run that goes ahead unasked (a batch of
// files, where the record tells afterwards what was asked).
struct THeldMessage {
    bool IsBox;
    std::string Text;
    std::string Caption;  // boxes only
    TBoxKind Kind;        // boxes only
};

class THeldMessages final : public TMessageServices {
public:
    enum class TAnswer { No, Yes };

    explicit THeldMessages(TAnswer answer = TAnswer::No);
    ~THeldMessages() override;
    THeldMessages(const THeldMessages&) = delete;
    THeldMessages& operator=(const THeldMessages&) = delete;

    void SetStatusText(const std::string& text) override;
    bool ShowBox(const std::string& text, const std::string& caption, TBoxKind kind) override;

    void Release();  // stops holding; the record stays
    void Replay();   // releases, then shows the record

    const std::vector<THeldMessage>& Messages() const { return Record; }

private:
    TMessageServices* Replaced;
    TAnswer Answer;
    bool Holding = true;
    std::vector<THeldMessage> Record;
};

// Shows held messages, in their order, through `services`.
void ShowHeldMessages(const std::vector<THeldMessage>& messages, TMessageServices& services);

// Shared helpers of all subsystems.
void ShowStatus(const std::string& text);
bool MessageBox(const std::string& text, const std::string& caption, TBoxKind kind);
void ReportIoError();  // "Something has gone wrong!", caption "I/O Error"

}  // namespace subtrak
