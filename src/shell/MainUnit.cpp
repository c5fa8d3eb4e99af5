#include "shell/MainUnit.h"

#include "exam/TestForm.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Handlers.h"
#include "platform/Look.h"
#include "platform/ProductName.h"
#include "platform/ShapeButton.h"
#include "sampler/SamplerUnit.h"
#include "shell/UserTables.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QVBoxLayout>

bool makeProgramFolderCurrent()
{
    return QDir::setCurrent(programFolder() + QDir::separator());
}

namespace {

// Points the tables at the user's data folder when the program folder is not theirs to write, and
// brings the user's copy of the bank up to date there.
void chooseUserTables()
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (chooseTableFolder(programFolder(), dataFolder).isEmpty())
        return;
    const QString notice = updateUserTables(programFolder(), dataFolder);
    if (!notice.isEmpty())
        messageBox(MsgKind::Warning, notice, MsgButtons::OK);
}

// The panel of buttons sits in a rectangle outlined in blue.
class ButtonPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(Qt::blue, 1));
        p.drawRect(rect().adjusted(4, 4, -5, -5));
    }
};

} // namespace

TMainForm::TMainForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    makeProgramFolderCurrent();
    runGuarded(chooseUserTables);
    setWindowTitle(QString::fromLatin1(ProductName));
    fillBackground(this, Qt::white);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Logo = new QLabel(this);
    Logo->setPixmap(QPixmap(QStringLiteral("logo.png")));
    Logo->setFixedHeight(48);
    Logo->setAlignment(Qt::AlignCenter);
    Logo->setAccessibleName(QString::fromLatin1(ProductName));
    layout->addWidget(Logo);

    auto* panel = new ButtonPanel(this);
    panel->setFixedSize(232, 148);
    layout->addWidget(panel);

    StartTestBtn = new ShapeButton(QStringLiteral("Start &Testing"), QColor(0, 0, 128), panel);
    SamplerBtn = new ShapeButton(QStringLiteral("Test &Sampler"), QColor(128, 0, 128), panel);
    fcShapeBtn3 = new ShapeButton(QStringLiteral("E&xit"), QColor(0, 128, 128), panel);
    const std::pair<ShapeButton*, int> buttons[] = {{StartTestBtn, 14}, {SamplerBtn, 50}, {fcShapeBtn3, 102}};
    for (auto [button, top] : buttons)
        button->setGeometry(47, top, 138, 34);

    connect(StartTestBtn, &QPushButton::clicked, this, guarded([this] { StartTestBtnClick(); }));
    connect(SamplerBtn, &QPushButton::clicked, this, guarded([this] { SamplerBtnClick(); }));
    connect(fcShapeBtn3, &QPushButton::clicked, this, guarded([this] { fcShapeBtn3Click(); }));

    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

void TMainForm::StartTestBtnClick()
{
    hide();
    showModal(TestForm);
}

void TMainForm::SamplerBtnClick()
{
    // The set opens while this window is still up, so a set that cannot be opened (another copy of
    // the program holds it) leaves the start window in view with the store's message over it.
    TSamplerForm* sampler = *SamplerForm;
    sampler->prepareToShow();
    hide();
    showModal(sampler);
}

void TMainForm::fcShapeBtn3Click()
{
    close();
}

void TMainForm::keyPressEvent(QKeyEvent* event)
{
    // A dialog ends on Esc; this one ends the program, so only Exit and the close box may end it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return;
    QDialog::keyPressEvent(event);
}
