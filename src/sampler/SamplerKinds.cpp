/*
 * Runs the answer page's key panel for items that are not choice items: a plain text editor for
 * the key lines and a case check box, shown instead of the six choice rows. The item's kind is
 * stored as a name in the kind field and its key as text in the key field; choice items leave both
 * empty. shownType decides the kind from the type combo's text, falling back to the stored record,
 * and showKindControls switches the panels to match. writeKind runs from the data module's
 * before-post hook and turns the panel's lines into stored fields, throwing when they cannot be
 * read.
 */
#include "sampler/SamplerUnit.h"

#include "platform/Handlers.h"
#include "sampler/KeyLines.h"
#include "sampler/Rep1Unit.h"
#include "sampler/SamplerLook.h"
#include "store/Error.h"
#include "store/Fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The key editor's accessible name follows the kind; a choice item gets an empty name, since its
// key panel is hidden.
QString keyEditName(ItemKind kind)
{
    switch (kind) {
    case ItemKind::ShortAnswer:
        return QStringLiteral("Accepted answers");
    case ItemKind::Numerical:
        return QStringLiteral("Accepted values");
    case ItemKind::Matching:
        return QStringLiteral("Pairs");
    case ItemKind::Ordering:
        return QStringLiteral("Texts in order");
    case ItemKind::Choice:
        break;
    }
    return QString();
}

// No key when the set has no kind column, holds no records, or the stored kind name is unreadable
// or names a choice item; only then is the key text parsed.
std::optional<ItemKey> storedKey(Table& table)
{
    const std::optional<Field> kind = table.findField(KindFieldName);
    if (!kind || table.isEmpty())
        return std::nullopt;
    const std::optional<ItemKind> k = itemKindFromName(kind->asString());
    if (!k || *k == ItemKind::Choice)
        return std::nullopt;
    return keyFromText(*k, table.fieldByName(KeyFieldName).asString());
}

} // namespace

void TSamplerForm::buildKeyPanel(QWidget* parent)
{
    keyPanel = new QWidget(parent);
    auto* column = new QVBoxLayout(keyPanel);
    column->setContentsMargins(20, 8, 20, 20);
    keyPrompt = newPrompt(QString(), keyPanel);
    keyPrompt->setWordWrap(true);
    keyEdit = new QPlainTextEdit(keyPanel);
    keyEdit->setFont(promptFont());
    // Tab moves on, as in every other field of the window.
    keyEdit->setTabChangesFocus(true);
    keyPrompt->setBuddy(keyEdit);
    caseBox = new QCheckBox(QStringLiteral("Case &counts"), keyPanel);
    caseBox->setAccessibleName(QStringLiteral("Case counts"));
    caseBox->setFont(promptFont());
    column->addWidget(keyPrompt);
    column->addWidget(keyEdit, 1);
    column->addWidget(caseBox);
    keyPanel->hide();
    // Typing a key line or ticking the box puts a browsed record into edit, as the bound fields
    // do.
    connect(keyEdit, &QPlainTextEdit::textChanged, this, guarded([this] { KeyChange(); }));
    connect(caseBox, &QCheckBox::toggled, this, guarded([this] { KeyChange(); }));
}

void TSamplerForm::showKindControls(ItemKind kind)
{
    const bool choice = kind == ItemKind::Choice;
    ScrollBox2->setVisible(choice);
    keyPanel->setVisible(!choice);
    caseBox->setVisible(kind == ItemKind::ShortAnswer);
    keyPrompt->setText(keyLinesPrompt(kind));
    keyEdit->setAccessibleName(keyEditName(kind));
}

ItemType TSamplerForm::shownType() const
{
    // The combo can be typed into, so its text may match no choice; then the kind comes from the
    // stored record, and a record without a key counts as a choice item, multiple only when Q_TYPE
    // says so.
    if (const std::optional<int> choice = typeForText(ComboBox1->currentText()))
        return itemTypeAt(*choice);
    Table& table = DM->dtUserSet;
    const std::optional<ItemKey> key = storedKey(table);
    if (key)
        return {key->kind, false};
    return {ItemKind::Choice, !table.isEmpty() && table.fieldByName(QStringLiteral("Q_TYPE")).asBoolean()};
}

void TSamplerForm::showStoredKind()
{
    Table& table = DM->dtUserSet;
    const std::optional<ItemKey> key = storedKey(table);
    const bool multiple = !table.isEmpty() && table.fieldByName(QStringLiteral("Q_TYPE")).asBoolean();
    const ItemKind kind = key ? key->kind : ItemKind::Choice;
    selectType(typeChoiceFor(kind, multiple));
    // The controls are refilled from the record with their signals blocked, so showing an item
    // does not start an edit through KeyChange.
    const QSignalBlocker blockLines(keyEdit);
    const QSignalBlocker blockCase(caseBox);
    keyEdit->setPlainText(key ? keyLines(*key) : QString());
    caseBox->setChecked(key && key->caseSensitive);
    showKindControls(kind);
}

void TSamplerForm::KeyChange()
{
    // In Edit or Insert the record is already being changed, so only a browsed record is moved
    // into edit.
    if (DM->dtUserSet.state() == TableState::Browse)
        DM->dsUserSet.edit();
}

void TSamplerForm::writeKind()
{
    Table& table = DM->dtUserSet;
    const ItemType type = shownType();
    if (type.kind == ItemKind::Choice) {
        // A set with no kind columns is left without them; a set that has them gets both emptied,
        // so the record reads as a choice item again.
        if (table.findField(KindFieldName)) {
            table.fieldByName(KindFieldName).setAsString(QString());
            table.fieldByName(KeyFieldName).setAsString(QString());
        }
        return;
    }
    const KeyLinesReading reading = keyFromLines(type.kind, keyEdit->toPlainText(), caseBox->isChecked());
    // An unreadable key throws, which stops the post that called this and shows the reason.
    if (!reading.key)
        throw VeldraError(
            QStringLiteral("The item's key on the page \"Responce choices\" cannot be read: %1.").arg(reading.problem));
    // The set gains the kind fields with its first item of another kind.
    table.addTextFields(kindFieldNames());
    table.fieldByName(KindFieldName).setAsString(itemKindName(type.kind));
    table.fieldByName(KeyFieldName).setAsString(keyText(*reading.key));
    // A key-based item keeps no choice answers: Q1 to Q6 are emptied, A1 to A6 cleared and Q_TYPE
    // set to false.
    for (int n = 1; n <= 6; ++n) {
        table.fieldByName(QStringLiteral("Q%1").arg(n)).setAsString(QString());
        table.fieldByName(QStringLiteral("A%1").arg(n)).setAsBoolean(false);
    }
    table.fieldByName(QStringLiteral("Q_TYPE")).setAsBoolean(false);
}
