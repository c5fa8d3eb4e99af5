#include "exam/TestForm.h"

#include "platform/Dialogs.h"
#include "platform/FontColor.h"
#include "platform/ProductName.h"
#include "platform/SystemFolder.h"
#include "settings/OptionValues.h"
#include "settings/OptionsUnit.h"
#include "settings/SettingsStore.h"
#include "store/Error.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>

#include <array>

namespace {

void applyFont(QWidget* owner, const StoredFont& stored)
{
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
    OptionReader reader(store, WinDir);
    StoredOptions& o = reader.values;
    // Read in the order of the first version: each font whole, then the switches, the default time
    // and the path. A value of another type stops the reading; what was read by then is applied.
    const std::array<std::pair<StoredFont*, QWidget*>, 3> fonts{
        {{&o.question, QText}, {&o.answer, ScrollBox1}, {&o.explanation, ExpText}}};
    for (const auto& [font, owner] : fonts) {
        reader.read(font->name);
        reader.read(font->color);
        reader.read(font->size);
        reader.read(font->bold);
        reader.read(font->italic);
        applyFont(owner, *font);
    }
    ShowLearnBtn = reader.read(o.showLearnBtn);
    ShowCalcBtn = reader.read(o.showCalcBtn);
    TimerOn = reader.read(o.timerOn);
    DefaultTime = reader.read(o.defaultTime);
    CalcPath = reader.read(o.calcPath);
    if (!store.unread().isEmpty())
        throw VeldraError(store.unread() + QStringLiteral("\nThe default settings are used."));
}

void TTestForm::loadStudySettings()
{
    const SettingsStore store(QString::fromLatin1(ProductName));
    OptionReader reader(store, WinDir);
    examDate_ = reader.read(reader.values.examDate);
    extraTime_ = knownExtraTime(reader.read(reader.values.extraTime));
    examFile_ = reader.read(reader.values.exam);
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
    o.examDate = examDate_;
    o.extraTime = extraTime_;
    o.exam = examFile_;
    return o;
}

void TTestForm::Preferences1Click()
{
    SettingsStore store(QString::fromLatin1(ProductName));
    TOptionsForm* options = *OptionsForm;
    options->PageControl1->setCurrentIndex(0);
    options->Fonts = {QText, ScrollBox1, ExpText};
    options->owner = this;
    options->SpinEdit1->setValue(DefaultTime);
    options->Edit1->setText(CalcPath);
    selectRadioItem(options->LearnBtnItems, ShowLearnBtn);
    selectRadioItem(options->TimerItems, TimerOn);
    selectRadioItem(options->CalcBtnItems, ShowCalcBtn);
    options->showStudySettings(examDate_, extraTime_);
    if (showModal(options) == ModalResult::OK)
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
    examDate_ = chosen.examDate;
    extraTime_ = chosen.extraTime;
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
    // One write for all: a kill or a full disk leaves the settings as they were or all new.
    const StoredOptions current = currentOptions();
    std::vector<SettingValue> values;
    for (const StoredSetting& setting : storedSettings())
        values.push_back({setting.section, setting.name, storedText(setting, current)});
    store.writeStrings(values);
}
