#include "shell/UserTables.h"

#include "platform/Clock.h"
#include "platform/Folders.h"
#include "shell/NotePlacement.h"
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

#include <filesystem>
#include <map>
#include <vector>

namespace {

const QString StampFile = QStringLiteral("veldra.stamp");
// The update is built in a folder of its own, so that the table file keeps its name there.
const QString UpdateFolder = QStringLiteral("update");
// Beside the previous bank in a before-update folder: the notes the new bank did not take.
const QString NotesListFile = QStringLiteral("notes.txt");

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

struct Note {
    QString text;
    QString memo;
};

struct OldBank {
    std::vector<QuestionIdentity> questions;
    std::vector<qint64> notedIds;
    std::map<qint64, Note> notes;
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

// What the user reads of a question: its text and its answers. A stem that many questions share
// ("Which two are true?") tells nothing apart by itself.
class ContentReader {
public:
    explicit ContentReader(Table& t)
    {
        fields_.push_back(t.fieldByName(QStringLiteral("Q_TEXT")));
        for (int n = 1; n <= 6; ++n)
            fields_.push_back(t.fieldByName(QString("Q%1").arg(n)));
    }

    QByteArray contentOfCurrent() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (const Field& f : fields_) {
            const QByteArray text = f.asString().toUtf8();
            hash.addData(QByteArray::number(text.size()) + ':');
            hash.addData(text);
        }
        return hash.result();
    }

private:
    std::vector<Field> fields_;
};

void openBank(Table& t, const QString& bank)
{
    t.setSession(&bankSession());
    t.setTableName(bank);
    t.setOutsideSource(true);
    t.open();
}

OldBank readOldBank(const QString& bank)
{
    Table t;
    openBank(t, bank);
    const ContentReader content(t);
    const Field id = t.fieldByName(QStringLiteral("Q_ID"));
    const Field text = t.fieldByName(QStringLiteral("Q_TEXT"));
    const Field memo = t.fieldByName(QStringLiteral("U_MEMO"));
    OldBank old;
    for (t.first(); !t.eof(); t.next()) {
        old.questions.push_back({id.asInteger(), content.contentOfCurrent()});
        if (!memo.asString().isEmpty()) {
            old.notedIds.push_back(id.asInteger());
            old.notes[id.asInteger()] = {text.asString(), memo.asString()};
        }
    }
    return old;
}

std::vector<QuestionIdentity> readIdentities(const QString& bank)
{
    Table t;
    openBank(t, bank);
    const ContentReader content(t);
    const Field id = t.fieldByName(QStringLiteral("Q_ID"));
    std::vector<QuestionIdentity> questions;
    for (t.first(); !t.eof(); t.next())
        questions.push_back({id.asInteger(), content.contentOfCurrent()});
    return questions;
}

void writeNotes(const QString& bank, const std::vector<NotePlacement::Move>& moves, const std::map<qint64, Note>& notes)
{
    Table t;
    openBank(t, bank);
    Transaction tx(t);
    for (const NotePlacement::Move& move : moves) {
        if (!t.findKey(move.to))
            throw VeldraError(QString("The question %1 is missing from \"%2\".").arg(move.to).arg(bank));
        t.edit();
        t.fieldByName(QStringLiteral("U_MEMO")).setAsString(notes.at(move.from).memo);
        t.post();
    }
    tx.commit();
}

// A folder beside the bank that no earlier update has used.
QString unusedAsideFolder(const QString& dataFolder)
{
    const QString base =
        QDir(dataFolder)
            .filePath(QString("before-update-%1").arg(localNow().toString("yyyyMMdd-HHmmss")));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QString("%1-%2").arg(base).arg(n);
    return name;
}

QByteArray notesList(const std::vector<qint64>& ids, const std::map<qint64, Note>& notes)
{
    QString text = QString("These notes could not be placed on the new question bank with certainty.\n"
                           "%1 in this folder is your previous question bank with every note.\n")
                       .arg(bankFileName());
    for (const qint64 id : ids) {
        const Note& note = notes.at(id);
        text += QString("\nQuestion %1 of the previous bank:\n%2\nYour note:\n%3\n").arg(id).arg(note.text, note.memo);
    }
    return text.toUtf8();
}

// Keeps the previous bank and a list of the notes the new one did not take in a folder of its own,
// made complete in the work folder and moved into place in one step. Returns where it is.
QString keepAside(const QString& copy, const std::vector<qint64>& ids, const std::map<qint64, Note>& notes,
                  const QDir& work, const QString& dataFolder)
{
    const QDir building(work.filePath(QStringLiteral("aside")));
    if (!building.mkpath(QStringLiteral(".")))
        throw VeldraError(QString("The folder \"%1\" cannot be made.").arg(building.path()));
    saveFileCopy(building.filePath(bankFileName()), copy);
    saveFile(building.filePath(NotesListFile), notesList(ids, notes));
    const QString aside = unusedAsideFolder(dataFolder);
    replaceFile(building.path(), aside);
    return aside;
}

QString asideNotice(int count, const QString& folder)
{
    const QString notes = count == 1 ? QStringLiteral("1 note") : QString("%1 notes").arg(count);
    return QString("%1 of yours could not be placed on the new question bank with certainty. They are kept in "
                   "the folder \"%2\": %3 lists them, and %4 there is your previous question bank with every note.")
        .arg(notes, QDir::toNativeSeparators(folder), NotesListFile, bankFileName());
}

// Builds the new bank with the notes that certainly belong to its questions in a work folder, keeps
// every other note aside, and only then replaces the user's copy. Returns the notice for the user,
// empty when every note found its question.
QString mergeBank(const QString& shipped, const QString& copy, const QString& dataFolder)
{
    QDir work(QDir(dataFolder).filePath(UpdateFolder));
    work.removeRecursively();
    if (!work.mkpath(QStringLiteral(".")))
        throw VeldraError(QString("The folder \"%1\" cannot be made.").arg(work.path()));
    const QString fresh = work.filePath(bankFileName());
    copyFile(shipped, fresh);
    const OldBank old = readOldBank(copy);
    const NotePlacement placement = placeNotes(old.questions, old.notedIds, readIdentities(fresh));
    writeNotes(fresh, placement.placed, old.notes);
    QString notice;
    if (!placement.unplaced.empty()) {
        try {
            const QString aside = keepAside(copy, placement.unplaced, old.notes, work, dataFolder);
            notice = asideNotice(int(placement.unplaced.size()), aside);
        } catch (const VeldraError& e) {
            throw VeldraError(QString("%1\rYour notes could not be kept aside, so the question bank was not updated.")
                                  .arg(e.message()));
        }
    }
    replaceFile(fresh, copy);
    work.removeRecursively();
    return notice;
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

QString updateUserTables(const QString& programFolder, const QString& dataFolder)
{
    if (!QDir().mkpath(dataFolder))
        throw VeldraError(QString("The folder \"%1\" for your tables cannot be made.").arg(dataFolder));
    const QString shipped = QDir(programFolder).filePath(bankFileName());
    const QString copy = QDir(dataFolder).filePath(bankFileName());
    const QByteArray stamp = fileStamp(shipped);
    QString notice;
    if (!QFileInfo::exists(copy))
        copyFile(shipped, copy);
    else if (storedStamp(dataFolder) != stamp)
        notice = mergeBank(shipped, copy, dataFolder);
    else
        return notice;
    storeStamp(dataFolder, stamp);
    return notice;
}
