#include "exam/TestForm.h"

#include "platform/Dialogs.h"
#include "platform/FontColor.h"
#include "platform/ProductName.h"
#include "platform/SystemFolder.h"
#include "settings/OptionValues.h"
#include "settings/OptionsUnit.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include "store/Error.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>

namespace {

const QString Options = QString::fromLatin1(OptionsSection);

// Reads one font's five values in their order and gives them to the control that owns the font.
void loadFont(const SettingsStore& store, const QString& prefix, QWidget* owner, int32_t defaultColor)
{
    StoredFont stored;
    stored.name = store.readString(Options, prefix + "FontName", QString());
    stored.color = store.readInteger(Options, prefix + "FontColor", defaultColor);
    stored.size = store.readInteger(Options, prefix + "FontSize", 10);
    stored.bold = store.readBool(Options, prefix + "FontBold", false);
    stored.italic = store.readBool(Options, prefix + "FontItalic", false);
    owner->setFont(loadedFont(owner->font(), stored));
    setFontColor(owner, stored.color);
}

} // namespace

void TTestForm::GetWindowsDir()
{
    WinDir = windowsDirectory();
}

void TTestForm::LoadOptions()
{
    const SettingsStore store(QString::fromLatin1(ProductName));
    loadFont(store, QStringLiteral("Q"), QText, clBlack);
    loadFont(store, QStringLiteral("A"), ScrollBox1, clBlack);
    loadFont(store, QStringLiteral("EXP"), ExpText, clNavy);
    ShowLearnBtn = store.readBool(Options, QStringLiteral("ShowLearnBtn"), false);
    ShowCalcBtn = store.readBool(Options, QStringLiteral("ShowCalcBtn"), true);
    TimerOn = store.readBool(Options, QStringLiteral("TimerOn"), true);
    DefaultTime = store.readInteger(Options, QStringLiteral("DefaultTime"), 90);
    CalcPath = store.readString(Options, QStringLiteral("CalcPath"), defaultCalcPath(WinDir));
    if (!store.unread().isEmpty())
        throw VeldraError(store.unread() + QStringLiteral("\nThe default settings are used."));
}

StoredOptions TTestForm::currentOptions() const
{
    StoredOptions o;
    o.question = storedFont(QText->font(), fontColor(QText));
    o.answer = storedFont(ScrollBox1->font(), fontColor(ScrollBox1));
    o.explanation = storedFont(ExpText->font(), fontColor(ExpText));
    o.showLearnBtn = ShowLearnBtn;
    o.timerOn = TimerOn;
    o.showCalcBtn = ShowCalcBtn;
    o.defaultTime = DefaultTime;
    o.calcPath = CalcPath;
    return o;
}

void TTestForm::Preferences1Click()
{
    SettingsStore store(QString::fromLatin1(ProductName));
    OptionsForm->PageControl1->setCurrentIndex(0);
    OptionsForm->Fonts = {QText, ScrollBox1, ExpText};
    OptionsForm->owner = this;
    OptionsForm->SpinEdit1->setValue(DefaultTime);
    OptionsForm->Edit1->setText(CalcPath);
    selectRadioItem(OptionsForm->LearnBtnItems, ShowLearnBtn);
    selectRadioItem(OptionsForm->TimerItems, TimerOn);
    selectRadioItem(OptionsForm->CalcBtnItems, ShowCalcBtn);
    if (showModal(OptionsForm) == ModalResult::OK)
        saveOptions(store);
}

void TTestForm::applyOptions(const TOptionsForm& chosen)
{
    ShowLearnBtn = chosen.ShowLearn;
    if (chosen.TimerOn != TimerOn) {
        TimerOn = chosen.TimerOn;
        StartClock();
    }
    if (chosen.ShowCalc != ShowCalcBtn) {
        ShowCalcBtn = chosen.ShowCalc;
        CalcButton->setVisible(ShowCalcBtn);
    }
    DefaultTime = chosen.DefTime;
    updateInterface();
    // A refused path is reported from here, with the controls already set; it still becomes the
    // setting, and the button keeps its program.
    if (chosen.CalcPath != CalcPath) {
        CalcPath = chosen.CalcPath;
        CalcButton->setCommandLine(CalcPath);
    }
}

void TTestForm::saveOptions(SettingsStore& store)
{
    for (const auto& [name, text] : storedValues(currentOptions()))
        store.writeString(Options, name, text);
}
