// How the core reaches the user: a status text and message boxes, nothing
// more. The recognizer, the importers and the writer report through this
// small interface and nothing else, so none of them can ever ask the user a
// question or open a dialog; the commands' wider interface, with the file
// dialog, the frame-rate dialog and the grid, is commands/CommandServices.h.
// The window program implements both with wxWidgets, subtrak-convert with
// the console, the tests with a recorder. Whoever runs core code hands it
// the services to report through: there are no services in use by default.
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

// Holds back what the core reports while a run's outcome is not yet known:
// handed to code in place of the user's services, it keeps every status
// text and box in a record instead of showing it. Show then shows the record,
// in its order, through the services given; a record that is never shown is
// never seen. A held question is answered as the holder was made to answer:
// No for code that asks no questions, Yes for a run that goes ahead unasked
// (a batch of files, where the record tells afterwards what was asked).
struct THeldMessage {
    bool IsBox;
    std::string Text;
    std::string Caption;  // boxes only
    TBoxKind Kind;        // boxes only
};

class THeldMessages final : public TMessageServices {
public:
    enum class TAnswer { No, Yes };

    explicit THeldMessages(TAnswer answer = TAnswer::No) : Answer(answer) {}

    void SetStatusText(const std::string& text) override;
    bool ShowBox(const std::string& text, const std::string& caption, TBoxKind kind) override;

    // Shows the record through `services`.
    void Show(TMessageServices& services) const;

    const std::vector<THeldMessage>& Messages() const { return Record; }

private:
    TAnswer Answer;
    std::vector<THeldMessage> Record;
};

// Shows held messages, in their order, through `services`.
void ShowHeldMessages(const std::vector<THeldMessage>& messages, TMessageServices& services);

// The text of the I/O error box, and the box: "Something has gone wrong!",
// caption "I/O Error".
extern const char* const IoErrorText;
void ReportIoError(TMessageServices& messages);

}  // namespace subtrak
