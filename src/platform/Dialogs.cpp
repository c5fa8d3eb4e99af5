#include "platform/Dialogs.h"

#include "platform/FontDialog.h"
#include "platform/ProductName.h"

#include <QDialog>
#include <QDir>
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
    return QString(text).replace('\r', '\n');
}

MsgButton messageBox(MsgKind kind, const QString& text, MsgButtons buttons, QWidget* parent, const QString& caption)
{
    if (messageAnswerer())
        return messageAnswerer()(kind, text, buttons);

    QMessageBox box(parent);
    box.setWindowTitle(caption.isEmpty() ? QString::fromLatin1(ProductName) : caption);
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
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MsgButton::OK;
    case QMessageBox::Yes:
        return MsgButton::Yes;
    case QMessageBox::No:
        return MsgButton::No;
    default:
        // Esc and the close box answer the safe way.
        return buttons == MsgButtons::YesNo ? MsgButton::No
                                            : (buttons == MsgButtons::OK ? MsgButton::OK : MsgButton::Cancel);
    }
}

ModalResult showModal(QDialog* window)
{
    if (modalAnswerer())
        return modalAnswerer()(window);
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
    choice = dialog.choice();
    return true;
}

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return filters.join(QStringLiteral(";;"));
}

QString openFileDialog(const QString& filter, QWidget* parent)
{
    if (fileAnswerer())
        return fileAnswerer()(filter);
    return QDir::toNativeSeparators(QFileDialog::getOpenFileName(parent, QString(), QString(), qtFileFilter(filter)));
}

QString saveFileDialog(const QString& filter, const QString& suggestedName, QWidget* parent)
{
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
    messageAnswerer() = nullptr;
    modalAnswerer() = nullptr;
    printAnswerer() = nullptr;
    fontAnswerer() = nullptr;
    fileAnswerer() = nullptr;
}
