/*
 * Wraps each dialog the program shows in a function that first asks a test answerer set through
 * DialogSeam, and shows a real Qt dialog only when none is set. Each answerer lives in a
 * function-local static, and reset() empties all five. Message boxes are built by
 * prepareMessageBox and read back by MessageBoxAnswer, whose event filter notes a close through
 * the close box so that answer() can treat it apart from a button.
 */
#include "platform/Dialogs.h"

#include "platform/FontDialog.h"
#include "platform/ProductName.h"

#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

DialogSeam::MessageAnswerer& messageAnswerer()
{
    static DialogSeam::MessageAnswerer answerer;
    return answerer;
}

DialogSeam::ModalAnswerer& modalAnswerer()
{
    static DialogSeam::ModalAnswerer answerer;
    return answerer;
}

DialogSeam::PrintAnswerer& printAnswerer()
{
    static DialogSeam::PrintAnswerer answerer;
    return answerer;
}

DialogSeam::FontAnswerer& fontAnswerer()
{
    static DialogSeam::FontAnswerer answerer;
    return answerer;
}

DialogSeam::FileAnswerer& fileAnswerer()
{
    static DialogSeam::FileAnswerer answerer;
    return answerer;
}

} // namespace

QString messageText(const QString& text)
{
    // Every carriage return becomes a line feed, so "a\rb" shows as two lines, and a CR LF pair
    // becomes two line feeds.
    return QString(text).replace('\r', '\n');
}

void prepareMessageBox(QMessageBox& box, MsgKind kind, const QString& text, MsgButtons buttons, const QString& caption)
{
    // An empty caption falls back to the product name.
    box.setWindowTitle(caption.isEmpty() ? QString::fromLatin1(ProductName) : caption);
    // Texts quote names and data as they are: a folder called "my <b>exams</b>" stays that.
    box.setTextFormat(Qt::PlainText);
    box.setText(messageText(text));
    switch (kind) {
    case MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (buttons) {
    case MsgButtons::OK:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::OKNo:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::No);
        // For OKNo, Enter picks OK and Esc picks No; the other button sets keep Qt's own defaults.
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::No);
        break;
    }
}

// Tells a box closed by its close box (or the window manager) from one answered by a button or Esc.
class MessageBoxAnswer::CloseBoxWatch : public QObject {
public:
    // The watch is installed as a filter when it is built; MessageBoxAnswer owns and deletes it,
    // not the box.
    explicit CloseBoxWatch(QMessageBox& box) : box_(box) { box.installEventFilter(this); }
    bool used() const { return used_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false never blocks the close; the filter only records it.
        if (event->type() == QEvent::Close && !box_.clickedButton())
            used_ = true;
        return false;
    }

private:
    QMessageBox& box_;
    bool used_ = false;
};

MessageBoxAnswer::MessageBoxAnswer(QMessageBox& box, MsgButtons buttons)
    : box_(box), buttons_(buttons), watch_(new CloseBoxWatch(box))
{
}

MessageBoxAnswer::~MessageBoxAnswer()
{
    delete watch_;
}

MsgButton MessageBoxAnswer::answer() const
{
    // The time-out question's close box goes on with the exam, as OK does; No would grade it.
    if (watch_->used() && buttons_ == MsgButtons::OKNo)
        return MsgButton::OK;
    // A null clicked button maps to NoButton and falls through to the default case.
    switch (box_.standardButton(box_.clickedButton())) {
    case QMessageBox::Ok:
        return MsgButton::OK;
    case QMessageBox::Yes:
        return MsgButton::Yes;
    case QMessageBox::No:
        return MsgButton::No;
    default:
        break;
    }
    // Otherwise Esc and the close box answer the safe way.
    switch (buttons_) {
    case MsgButtons::OK:
        return MsgButton::OK;
    case MsgButtons::OKCancel:
        return MsgButton::Cancel;
    case MsgButtons::YesNo:
    case MsgButtons::OKNo:
        return MsgButton::No;
    }
    // This is reached only if buttons_ holds a value outside the enum's named cases.
    return MsgButton::Cancel;
}

MsgButton messageBox(MsgKind kind, const QString& text, MsgButtons buttons, QWidget* parent, const QString& caption)
{
    // A set answerer replaces the whole box, so no window is built and the parent and caption go
    // unused.
    if (messageAnswerer())
        return messageAnswerer()(kind, text, buttons);

    QMessageBox box(parent);
    prepareMessageBox(box, kind, text, buttons, caption);
    // The answer is built before exec so that its filter is in place to see the close.
    const MessageBoxAnswer answer(box, buttons);
    box.exec();
    return answer.answer();
}

ModalResult showModal(QDialog* window)
{
    if (modalAnswerer())
        return modalAnswerer()(window);
    // Any result other than Accepted, a reject included, counts as Cancel.
    return window->exec() == QDialog::Accepted ? ModalResult::OK : ModalResult::Cancel;
}

bool printDialog(QPrinter* printer, QWidget* parent)
{
    if (printAnswerer())
        return printAnswerer()(printer);
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool fontDialog(FontChoice& choice, QWidget* parent)
{
    if (fontAnswerer())
        return fontAnswerer()(choice);
    FontDialog dialog(choice, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The choice is written back only on acceptance; a cancel leaves it as it was.
    choice = dialog.choice();
    return true;
}

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList filters;
    // Parts are taken as description and pattern pairs, for example "Text|*.a;*.b|All|*" gives
    // "Text (*.a *.b);;All (*)"; a trailing part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return filters.join(QStringLiteral(";;"));
}

QString openFileDialog(const QString& filter, QWidget* parent)
{
    if (fileAnswerer())
        return fileAnswerer()(filter);
    // A cancelled dialog returns an empty string, which stays empty after the separators are
    // converted.
    return QDir::toNativeSeparators(QFileDialog::getOpenFileName(parent, QString(), QString(), qtFileFilter(filter)));
}

QString saveFileDialog(const QString& filter, const QString& suggestedName, QWidget* parent)
{
    // The test answerer gets only the filter, not the suggested name.
    if (fileAnswerer())
        return fileAnswerer()(filter);
    return QDir::toNativeSeparators(
        QFileDialog::getSaveFileName(parent, QString(), suggestedName, qtFileFilter(filter)));
}

void DialogSeam::setMessageAnswerer(MessageAnswerer answerer)
{
    messageAnswerer() = std::move(answerer);
}

void DialogSeam::setModalAnswerer(ModalAnswerer answerer)
{
    modalAnswerer() = std::move(answerer);
}

void DialogSeam::setPrintAnswerer(PrintAnswerer answerer)
{
    printAnswerer() = std::move(answerer);
}

void DialogSeam::setFontAnswerer(FontAnswerer answerer)
{
    fontAnswerer() = std::move(answerer);
}

void DialogSeam::setFileAnswerer(FileAnswerer answerer)
{
    fileAnswerer() = std::move(answerer);
}

void DialogSeam::reset()
{
    // Empties every answerer, so later calls show real dialogs again.
    messageAnswerer() = nullptr;
    modalAnswerer() = nullptr;
    printAnswerer() = nullptr;
    fontAnswerer() = nullptr;
    fileAnswerer() = nullptr;
}
