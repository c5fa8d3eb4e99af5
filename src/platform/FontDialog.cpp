/*
 * Builds a dialog that embeds QFontDialog as a plain child without its own buttons, and adds a
 * colour combo box and one OK/Cancel box for both. Each combo item carries its colour value as
 * data, so choice() reads the colour straight back. The requested face name is kept aside, so a
 * face the chooser had to replace survives when the user leaves the face alone.
 */
#include "platform/FontDialog.h"

#include "platform/FontColor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

struct NamedColor {
    const char* name;
    int32_t value;
};

constexpr NamedColor BasicColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF}};

QIcon swatch(int32_t value)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colorFromValue(value));
    return QIcon(pixmap);
}

} // namespace

FontDialog::FontDialog(const FontChoice& choice, QWidget* parent) : QDialog(parent), family_(choice.font.family())
{
    setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(this);

    fonts_ = new QFontDialog(choice.font, this);
    // Clearing the window flags lays the chooser out inside this dialog instead of opening it as a
    // window of its own.
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setOption(QFontDialog::NoButtons);
    // Read after construction: for a face that is not installed, this is the substitute the
    // chooser settled on, and choice() compares against it.
    shownFamily_ = fonts_->currentFont().family();
    layout->addWidget(fonts_);

    auto* colorRow = new QHBoxLayout;
    colors_ = new QComboBox(this);
    auto* colorLabel = new QLabel(QStringLiteral("&Color:"), this);
    colorLabel->setBuddy(colors_);
    bool basic = false;
    for (const NamedColor& c : BasicColors) {
        colors_->addItem(swatch(c.value), QString::fromLatin1(c.name), c.value);
        basic = basic || c.value == choice.color;
    }
    // A colour outside the list is put first as Custom, so findData below finds the current value
    // in either case.
    if (!basic)
        colors_->insertItem(0, swatch(choice.color), QStringLiteral("Custom"), choice.color);
    colors_->setCurrentIndex(colors_->findData(choice.color));
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(colors_);
    colorRow->addStretch();
    layout->addLayout(colorRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

FontChoice FontDialog::choice() const
{
    QFont font = fonts_->currentFont();
    // A face that is not installed stays as it was asked for unless the user chose another.
    if (font.family() == shownFamily_)
        font.setFamily(family_);
    return {font, colors_->currentData().toInt()};
}
