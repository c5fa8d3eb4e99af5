#include "shell/UserTables.h"

#include "platform/Folders.h"
#include "store/Error.h"
#include "store/Fields.h"
#include "store/ProgramSession.h"
#include "store/SafeSave.h"
#include "store/Session.h"
#include "store/Table.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <filesystem>
#include <vector>

namespace {

const QString StampFile = QStringLiteral("veldra.stamp");
// The update is built in a folder of its own, so that the table file keeps its name there.
const QString UpdateFolder = QStringLiteral("update");

QString bankFileName()
{
    return bankTableDef().fileName;
}

QByteArray fileStamp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VeldraError(QString("The question bank \"%1\" cannot be read: %2").arg(path, file.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result().toHex();
}

QByteArray storedStamp(const QString& dataFolder)
{
    QFile file(QDir(dataFolder).filePath(StampFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

void storeStamp(const QString& dataFolder, const QByteArray& stamp)
{
    const QString path = QDir(dataFolder).filePath(StampFile);
    // An update killed while it wrote the stamp left the save's temporary; that update runs again now.
    removeSaveLeftovers(path);
    saveFile(path, stamp + '\n');
}

// Replaces `to` in one step, so that a reader sees the old file or the new one, never a part.
void replaceFile(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    if (error)
        throw VeldraError(
            QString("The file \"%1\" cannot be replaced: %2").arg(to, QString::fromStdString(error.message())));
}

// Copies a shipped file into the user's folder, writable by its user whatever the original's rights.
void copyFile(const QString& from, const QString& to)
{
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    QFile source(from);
    if (!source.copy(part)) {
        QFile::remove(part);
        throw VeldraError(
            QString("The question bank \"%1\" cannot be copied to \"%2\": %3").arg(from, to, source.errorString()));
    }
    QFile::setPermissions(part, QFile::permissions(part) | QFile::ReadOwner | QFile::WriteOwner);
    replaceFile(part, to);
}

// Where a copy is kept when an update finds no question for some of its notes: a folder of its own,
// so that the file keeps its name and opens as a bank.
QString setAsideBankName(const QString& dataFolder)
{
    const QDir folder(
        QDir(dataFolder)
            .filePath(QString("before-update-%1").arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"))));
    if (!folder.mkpath(QStringLiteral(".")))
        throw VeldraError(QString("The folder \"%1\" cannot be made.").arg(folder.path()));
    return folder.filePath(bankFileName());
}

struct Note {
    qint64 id;
    QString text;
    QString memo;
};

Session& bankSession()
{
    static Session session = [] {
        Session s(QString::fromLatin1(SessionName));
        s.addPassword(QString::fromLatin1(TablePassword));
        s.setActive(true);
        return s;
    }();
    return session;
}

std::vector<Note> readNotes(const QString& bank)
{
    Table t;
    t.setSession(&bankSession());
    t.setTableName(bank);
    t.open();
    std::vector<Note> notes;
    for (t.first(); !t.eof(); t.next()) {
        const QString memo = t.fieldByName("U_MEMO").asString();
        if (!memo.isEmpty())
            notes.push_back({t.fieldByName("Q_ID").asInteger(), t.fieldByName("Q_TEXT").asString(), memo});
    }
    t.close();
    return notes;
}

// Writes the notes onto the questions they belong to in a new bank: the same question where it kept
// its id and text, else the one question with the same text, else the same id (a corrected text).
// Returns how many notes found no question.
int writeNotes(const QString& bank, const std::vector<Note>& notes)
{
    Table t;
    t.setSession(&bankSession());
    t.setTableName(bank);
    t.open();
    QHash<qint64, QString> textById;
    QHash<QString, QList<qint64>> idsByText;
    for (t.first(); !t.eof(); t.next()) {
        const qint64 id = t.fieldByName("Q_ID").asInteger();
        const QString text = t.fieldByName("Q_TEXT").asString();
        textById.insert(id, text);
        idsByText[text].append(id);
    }
    int unplaced = 0;
    Transaction tx(t);
    for (const Note& note : notes) {
        const QList<qint64> sameText = idsByText.value(note.text);
        qint64 target = 0;
        if (textById.contains(note.id) && textById.value(note.id) == note.text)
            target = note.id;
        else if (sameText.size() == 1)
            target = sameText.front();
        else if (textById.contains(note.id))
            target = note.id;
        if (target == 0 || !t.findKey(target)) {
            ++unplaced;
            continue;
        }
        t.edit();
        t.fieldByName("U_MEMO").setAsString(note.memo);
        t.post();
    }
    tx.commit();
    t.close();
    return unplaced;
}

void mergeBank(const QString& shipped, const QString& copy, const QString& dataFolder)
{
    QDir work(QDir(dataFolder).filePath(UpdateFolder));
    work.removeRecursively();
    if (!work.mkpath(QStringLiteral(".")))
        throw VeldraError(QString("The folder \"%1\" cannot be made.").arg(work.path()));
    const QString fresh = work.filePath(bankFileName());
    copyFile(shipped, fresh);
    if (writeNotes(fresh, readNotes(copy)) > 0 && !QFile::copy(copy, setAsideBankName(dataFolder)))
        throw VeldraError(QString("The notes of \"%1\" could not be kept aside; the bank was not updated.").arg(copy));
    replaceFile(fresh, copy);
    work.removeRecursively();
}

} // namespace

bool isWritableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isDir() && info.isWritable() && (info.permissions() & anyWrite);
}

bool isInstalledCopy(const QString& folder)
{
    return QFileInfo::exists(QDir(folder).filePath(QStringLiteral("INSTALLED")));
}

QString chooseTableFolder(const QString& programFolder, const QString& dataFolder)
{
    const bool ownTables = isWritableFolder(programFolder) && !isInstalledCopy(programFolder);
    const QString folder = ownTables ? QString() : dataFolder;
    setTableFolder(folder);
    return folder;
}

void updateUserTables(const QString& programFolder, const QString& dataFolder)
{
    if (!QDir().mkpath(dataFolder))
        throw VeldraError(QString("The folder \"%1\" for your tables cannot be made.").arg(dataFolder));
    const QString shipped = QDir(programFolder).filePath(bankFileName());
    const QString copy = QDir(dataFolder).filePath(bankFileName());
    const QByteArray stamp = fileStamp(shipped);
    if (!QFileInfo::exists(copy))
        copyFile(shipped, copy);
    else if (storedStamp(dataFolder) != stamp)
        mergeBank(shipped, copy, dataFolder);
    else
        return;
    storeStamp(dataFolder, stamp);
}
