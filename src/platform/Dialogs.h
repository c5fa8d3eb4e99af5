#pragma once

#include <QFont>
#include <QString>

#include <cstdint>
#include <functional>

class QDialog;
class QMessageBox;
class QPrinter;
class QWidget;

// Every question to the user, every modal window and every standard dialog goes through here, so
// that tests can answer them without a real modal loop.

enum class MsgKind { Warning, Information, Confirmation, Error };
enum class MsgButtons { OK, OKCancel, YesNo, OKNo };
enum class MsgButton { OK, Cancel, Yes, No };
enum class ModalResult { OK, Cancel };

// Shows a message box of a kind with a fixed set of buttons; "\r" in the text is a line break.
// The caption is the program's name unless one is given.
MsgButton messageBox(MsgKind kind, const QString& text, MsgButtons buttons, QWidget* parent = nullptr,
                     const QString& caption = QString());

// Shows one of the program's own windows modally and tells how it was closed.
ModalResult showModal(QDialog* window);

// The system's print dialog for this printer; false when the user cancelled.
bool printDialog(QPrinter* printer, QWidget* parent);

// A font and its colour value (FontColor.h) as the font dialog edits them.
struct FontChoice {
    QFont font;
    int32_t color = 0;
};

// The standard font dialog, with colour, underline and strike-out and no size limits; false when the
// user cancelled, and then the choice is as it was.
bool fontDialog(FontChoice& choice, QWidget* parent);

// The standard file-open dialog. The filter is in the form "Executable file|*.exe" (pairs of a
// description and its patterns, patterns separated by ";"). Gives the chosen file's full name, or an
// empty text when the user cancelled.
QString openFileDialog(const QString& filter, QWidget* parent);

// The standard file-save dialog, with the same filter form, offering suggestedName; empty when the
// user cancelled. Answered through the same seam as the open dialog.
QString saveFileDialog(const QString& filter, const QString& suggestedName, QWidget* parent);

// The same filter as Qt's file dialogs write it: "Executable file (*.exe)".
QString qtFileFilter(const QString& filter);

// The text a message box shows for a program text, where "\r" stands for a line break.
QString messageText(const QString& text);

// Fills a box as messageBox shows it: title, icon, buttons and the text, always as plain text.
void prepareMessageBox(QMessageBox& box, MsgKind kind, const QString& text, MsgButtons buttons,
                       const QString& caption = QString());

// How a box of prepareMessageBox was answered, watched from before it is shown: the button pressed;
// Esc and the close box give the safe answer, except that the close box of an OK/No box is OK.
class MessageBoxAnswer {
public:
    MessageBoxAnswer(QMessageBox& box, MsgButtons buttons);
    ~MessageBoxAnswer();
    MessageBoxAnswer(const MessageBoxAnswer&) = delete;
    MessageBoxAnswer& operator=(const MessageBoxAnswer&) = delete;

    MsgButton answer() const;

private:
    class CloseBoxWatch;
    QMessageBox& box_;
    MsgButtons buttons_;
    CloseBoxWatch* watch_;
};

// The seam: while an answerer is set it is asked instead of the user.
namespace DialogSeam {
using MessageAnswerer = std::function<MsgButton(MsgKind, const QString& text, MsgButtons)>;
using ModalAnswerer = std::function<ModalResult(QDialog* window)>;
using PrintAnswerer = std::function<bool(QPrinter* printer)>;
using FontAnswerer = std::function<bool(FontChoice& choice)>;
using FileAnswerer = std::function<QString(const QString& filter)>;

void setMessageAnswerer(MessageAnswerer answerer);
void setModalAnswerer(ModalAnswerer answerer);
void setPrintAnswerer(PrintAnswerer answerer);
void setFontAnswerer(FontAnswerer answerer);
void setFileAnswerer(FileAnswerer answerer);
void reset();
} // namespace DialogSeam
